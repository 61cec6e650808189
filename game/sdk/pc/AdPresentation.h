// What the desktop SDK shows for an ad it opens (ADPc), as the SDK sees it: a view of one
// placement that the game's UI layer makes (ADPc::presentAd, installed at start-up) and that the
// SDK counts down and takes down. The kinds, by the game's placement names:
//   Video         a rewarded video: every name that is not one of the others
//   Interstitial  the interstitial placements (PLAQUE_)
//   Banner        "banner"
//   Native        the native placements (YUANS_)
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace Qs {

class AdPresentation {
public:
    enum class Kind { Video, Interstitial, Banner, Native };

    [[nodiscard]] static Kind KindOf(std::string_view adName);

    AdPresentation(const AdPresentation&) = delete;
    AdPresentation& operator=(const AdPresentation&) = delete;
    virtual ~AdPresentation() = default;

    // The whole seconds left, shown by videos and interstitials.
    virtual void SetCountdown(int seconds) = 0;
    [[nodiscard]] virtual int countdown() const = 0;

    // Takes `view` down now. The view decides when it is deleted: one whose own close button is
    // being handled must outlive that handler.
    static void Dismiss(std::unique_ptr<AdPresentation> view);

    // Called when the player closes an interstitial with its close button.
    std::function<void()> onClose;

    const Kind kind;

protected:
    explicit AdPresentation(Kind kind) : kind(kind) {}
    // Takes this view down and deletes it when it is safe; called once, by Dismiss.
    virtual void dismiss() = 0;
};

} // namespace Qs
