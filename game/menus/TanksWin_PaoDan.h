// The shell tab of the tanks window (the child "paodan"): a carousel of every shell kind, the
// middle one shown with its name, description, what unlocking it takes ("jiesuo") and its state
// (controller "state": 0 unlocked, 1 in use, 2 can be unlocked now, 3 cannot yet). "btnUnlock"
// pays the diamonds and puts the kind in use, "btnUse" chooses an unlocked kind, and the video
// "btnPlay" ("box_mfzs") lends a locked kind for the next normal battle.
#pragma once

#include "game/ui/BaseComponent.h"

#include <string>

namespace uikit {
class UiController;
}

namespace Tankorb {

class AD_VideoButtion;
class MenuCarousel;
class PlayerPaoDan;

class TanksWin_PaoDan : public BaseComponent {
public:
    // `targetId` > 0: the kind to show first.
    TanksWin_PaoDan(uikit::UiObject* obj, int targetId);

    // Where the tab opens: `targetId` when it names a kind; otherwise a random locked kind that
    // is not the lent one; otherwise the last unlocked kind; otherwise kind 1.
    [[nodiscard]] static int PickStartId(int targetId);
    // The unlock text of kind `id`: "fmtAmmoUnlockNeedDiammond" (the diamond picture, the price,
    // the chapters and the tank it needs) when it costs diamonds, else "fmtAmmoUnlockNone".
    [[nodiscard]] static std::string UnlockText(int id);

    // Shows the middle kind again (after its state changed).
    void Refresh();

    PlayerPaoDan* PaoDan = nullptr;
    int currentId = 0; // the middle kind
    AD_VideoButtion* ad = nullptr;
    uikit::UiObject* btnLeft = nullptr;
    uikit::UiObject* btnRight = nullptr;
    uikit::UiObject* name = nullptr;
    uikit::UiObject* desc = nullptr;
    uikit::UiObject* jiesuo = nullptr;
    uikit::UiController* state = nullptr;
    MenuCarousel* list = nullptr;

private:
    void showKind(int entry);
    void onVideo(bool watched);

    int videoId_ = 0; // the kind the running video was started for
};

} // namespace Tankorb
