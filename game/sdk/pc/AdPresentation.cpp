/*
 * Sorts placement names into kinds by exact match against fixed lists, and hands a view over to
 * its own dismissal.
 */
#include "game/sdk/pc/AdPresentation.h"

#include "game/ads/AdNames.h"

#include <array>

namespace Qs {
namespace {
using Tankorb::AdNames;

constexpr std::array<std::string_view, 7> kInterstitials{
    AdNames::PLAQUE_LEVEL_FAIL,    AdNames::PLAQUE_LEVEL_WIN, AdNames::PLAQUE_EXIT_GAME,
    AdNames::PLAQUE_PAUSE_GAME,    AdNames::PLAQUE_TZ_SUCC,   AdNames::PLAQUE_TZ_FAIL,
    AdNames::PLAQUE_ENDLESS_RESULT};
constexpr std::array<std::string_view, 3> kNatives{AdNames::YUANS_BATTLE_RESULT, AdNames::YUANS_MSG,
                                                   AdNames::YUANS_TX_MSG};

template <size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}
} // namespace

// A name in no list counts as a video, so a new interstitial or native placement must be added to
// its list above.
AdPresentation::Kind AdPresentation::KindOf(std::string_view adName) {
    if (adName == AdNames::BANNER_BANNER)
        return Kind::Banner;
    if (contains(kInterstitials, adName))
        return Kind::Interstitial;
    if (contains(kNatives, adName))
        return Kind::Native;
    return Kind::Video;
}

// release() gives up ownership first, so the view is not deleted here but by its own dismiss();
// null is ignored.
void AdPresentation::Dismiss(std::unique_ptr<AdPresentation> view) {
    if (view)
        view.release()->dismiss();
}

} // namespace Qs
