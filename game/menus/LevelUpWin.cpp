#include "game/menus/LevelUpWin.h"

#include "engine/core/Log.h"
#include "game/ads/AD_LoadMsg.h"
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoNewLevelWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>
#include <string>
#include <utility>

namespace Tankorb {

LevelUpWin* LevelUpWin::Show() {
    return new LevelUpWin();
}

LevelUpWin::LevelUpWin() {
    inst = this;
    createUI(
        "Tankorb", "LevelUpWinUI", [this] { onUIComplete(); }, true, true, true);
}

LevelUpWin::~LevelUpWin() {
    if (inst == this)
        inst = nullptr;
}

void LevelUpWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (uikit::UiObject* ok = GetChild("btnOK"))
        ok->onClick([this] { closeWindow(); });

    level = PlayerData::me().level();
    const DOPlayerLevel* row = DataConfig::GetLevel(level);
    if (!row) {
        // The callback may be set only after Show() returns: close on the next frame, so that it
        // still runs.
        doOnce(0.0f, [this] { closeWindow(); });
        return;
    }

    uikit::UiController* state = comp ? comp->getController("state") : nullptr;
    if (row->reward_diamond != 0) {
        if (auto* list = dynamic_cast<uikit::UiList*>(GetChild("list"))) {
            list->setLineGap(LIST_LINE_GAP);
            list->setItemRenderer([amount = row->reward_diamond](int, uikit::UiObject& item) {
                auto* c = item.as<uikit::UiComponent>();
                if (uikit::UiObject* diamond = c ? c->getChild("diamond") : nullptr)
                    diamond->setText(fmt::format("x{}", amount));
                if (uikit::UiController* type = c ? c->getController("type") : nullptr)
                    type->setSelectedIndex(2);
            });
            list->setNumItems(1);
        }
        if (state)
            state->setSelectedIndex(0);
    } else {
        if (uikit::UiObject* text = GetChild("level")) {
            std::string s = GameStrings::Get("fmtUpLevel");
            try {
                s = fmt::format(fmt::runtime(s), row->user_level);
            } catch (const fmt::format_error& e) {
                engine::logf("fmtUpLevel does not format: {}", e.what());
            }
            text->setText(s);
        }
        if (state)
            state->setSelectedIndex(1);
    }
    // The new level's red packet of the cash layer comes before the ad.
    if (row->reward_cash > 0.0f && PlayerCashPoint::inst().canGetCash(row->reward_cash)) {
        HongbaoNewLevelWin::Show(row->reward_cash, [self = this](bool) {
            if (BaseWindow::IsAlive(self))
                self->showAd();
        });
        return;
    }
    showAd();
}

void LevelUpWin::showAd() {
    if (hasDispose)
        return;
    // "ad" stands beside the body, on the full-screen component (where AD_LoadMsg wants it).
    adYuans = AddComp(new AD_LoadMsg(GetChild(mainView, "ad"), true, std::string(AdNames::YUANS_MSG)));
    if (uikit::UiObject* ok = GetChild("btnOK")) {
        ok->setVisible(false);
        doOnce(DELAY_SHOW_OK, [this] {
            if (uikit::UiObject* o = GetChild("btnOK"))
                o->setVisible(true);
        });
    }
}

void LevelUpWin::closeWindow() {
    if (closing_ || hasDispose)
        return;
    closing_ = true;
    if (adYuans)
        adYuans->CloseAD();
    if (inst == this)
        inst = nullptr;
    if (Callback done = std::exchange(callbackOnClose_, nullptr))
        done();
    if (!hasDispose)
        Close();
    // The laboratory step, for a level reached while the main screen's check already ran.
    PlayerGuide::CheckNextGuide({PlayerGuide::GUIDE_MAIN_LAB_OPEN});
}

void LevelUpWin::Dispose() {
    if (hasDispose)
        return;
    if (inst == this)
        inst = nullptr;
    if (adYuans)
        adYuans->CloseAD();
    // A window disposed any other way (all windows closed at once) still lets the main screen go on.
    if (Callback done = std::exchange(callbackOnClose_, nullptr))
        done();
    BaseWindow::Dispose();
}

} // namespace Tankorb
