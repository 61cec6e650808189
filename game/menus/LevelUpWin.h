// The level-up window: the new user level's diamond reward (already paid by PlayerData::AddExp)
// in a one-item list, or the plain "you reached level n" text when the level pays none; then a
// native ad in "ad", with "btnOK" hidden for its first 2 seconds. Closing runs callbackOnClose
// (the main screen goes on with it) once, before the window closes.
//
//   LevelUpWin::Show();
//   if (LevelUpWin::inst) LevelUpWin::inst->set_callbackOnClose([this] { next(); });
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class AD_LoadMsg;

class LevelUpWin : public BaseWindow {
public:
    // "btnOK" comes back this long after the native ad was asked for.
    static constexpr float DELAY_SHOW_OK = 2.0f;
    static constexpr float LIST_LINE_GAP = 20.0f;

    // Opens the window (owned by the open windows' registry) and makes it inst.
    static LevelUpWin* Show();

    ~LevelUpWin() override;

    [[nodiscard]] const Callback& callbackOnClose() const { return callbackOnClose_; }
    void set_callbackOnClose(Callback value) { callbackOnClose_ = std::move(value); }
    void Dispose() override;

    // The open level-up window, null while none is open.
    static inline LevelUpWin* inst = nullptr;
    AD_LoadMsg* adYuans = nullptr;
    // The level shown (the player's level when the window opened).
    int level = 0;

private:
    LevelUpWin();
    void onUIComplete();
    void showAd();
    void closeWindow();

    Callback callbackOnClose_;
    bool closing_ = false;
};

} // namespace Tankorb
