// The UI of the real game for tests of windows: a fresh engine on the source tree's assets (the
// package "UI/Tankorb", the strings), the UI root at the design size, the game strings loaded and
// the UI strings of the current language handed to the toolkit. runUi() runs UI frames the way
// the frame driver does: root updates, the draw list, then the release of disposed windows.
#pragma once

#include "support/UiFixture.h"

#include <string>
#include <string_view>

namespace uikit {
class UiObject;
}

namespace testsupport {

class ServiceUiFixture : public UiFixture {
protected:
    ServiceUiFixture() { useSourceAssets = true; }

    void SetUp() override;

    // Frames of 1/60 s until `seconds` have passed (at least one frame).
    void runUi(float seconds);
    // Children of a UI layer ("Window", "TopTop", ...).
    [[nodiscard]] int layerCount(std::string_view layer) const;
    // Makes `lang` the language and applies its UI strings, as the application controller does.
    void useLanguage(const std::string& lang);
    // A tap at the centre of `o` as the player sees it, through the root's hit test; fails the
    // test when something else is on top there.
    void tapOn(const uikit::UiObject& o);
};

} // namespace testsupport
