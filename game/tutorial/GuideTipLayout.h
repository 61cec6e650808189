// Where the parts of a tutorial tip panel go, given the overlay's marked area: the panel's own
// "op" exactly over it, the hand's fingertip in it (at POINT_AT of its size, off the centre so
// the hand leaves the control's caption readable), and the text bubble "tip" above it
// (below when there is no room above), moved sideways and up or down as far as needed to stay
// MARGIN units inside the screen.
#pragma once

namespace uikit {
class UiComponent;
class UiObject;
} // namespace uikit

namespace Tankorb {

class GuideTipLayout {
public:
    // Distance kept from the screen's edges, UI units.
    static constexpr float MARGIN = 16.0f;
    // Gap between the marked area (or the hand) and the bubble.
    static constexpr float GAP = 24.0f;
    // The fingertip in the hand's box, as a fraction of its size.
    static constexpr float FINGER_X = 0.3f;
    static constexpr float FINGER_Y = 0.05f;
    // Where in the marked area the fingertip goes, as a fraction of its size.
    static constexpr float POINT_AT_X = 0.64f;
    static constexpr float POINT_AT_Y = 0.6f;

    // Lays out `panel` (the tip's component, as big as the screen) for `marked` (the overlay's
    // "op"). Nothing when either is null; parts the panel lacks are left out.
    static void Place(uikit::UiComponent* panel, const uikit::UiObject* marked);
};

} // namespace Tankorb
