/*
 * Builds the settings window and, once its UI is ready, fills each control from the stored options
 * before listening to it. Every change is written to GameData at once, so closing the window has
 * nothing left to save. Sound and language are also passed on to GameCtrl, while vibration is only
 * stored. The close button and a language choice both leave through closeWindow, which takes the
 * ad strip down first.
 */
#include "game/service/SettingWin.h"

#include "engine/core/StaticState.h"
#include "game/ads/AD_LoadMsg.h"
#include "game/ads/AdNames.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/i18n/Languages.h"
#include "game/sdk/PlatformUtils.h"
#include "game/service/ComboBox.h"
#include "game/store/GameData.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

namespace Tankorb {

namespace {
engine::StaticState::Registrar resetIPhone{[] { SettingWin::isIPhone = false; }};

// Page of the body's controller "showState": 0 with the privacy link (Chinese edition on
// Android), 3 without it.
constexpr int SHOW_STATE_DOMESTIC = 0;
constexpr int SHOW_STATE_OTHER = 3;

// An option is kept twice: in the store (read at the next start) and in the store's cache of
// settings, which the game reads while it runs.
void storeOption(std::string_view name, bool value) {
    GameData::SetBool(name, value);
    GameData::SetData<bool>(name, value);
}
} // namespace

SettingWin::SettingWin() {
    createUI(
        "Tankorb", "SettingWinUI", [this] { onUIComplete(); }, true, true, true);
}

void SettingWin::onUIComplete() {
    if (uikit::UiObject* close = GetChild(mainView, "win/btnClose"))
        close->onClick([this] { closeWindow(); });

    // A missing child or a failed cast leaves chkSound null and attaches no handler, which is why
    // onSoundChanged can use the pointer unchecked. The stored value is set first, so showing it
    // cannot write the option back.
    if (uikit::UiObject* o = GetChild("chkSound"); o && (chkSound = o->as<uikit::UiButton>())) {
        chkSound->setSelected(GameData::GetData<bool>(GameData::OPT_SOUND));
        chkSound->onChanged([this] { onSoundChanged(); });
    }
    if (uikit::UiObject* o = GetChild("chkShake"); o && (chkShake = o->as<uikit::UiButton>())) {
        chkShake->setSelected(GameData::GetData<bool>(GameData::OPT_SHAKE));
        chkShake->onChanged([this] { onShakeChanged(); });
    }

    if (uikit::UiObject* o = GetChild("lang")) {
        lang = AddComp(new ComboBox(o));
        lang->set_items({GameStrings::English(), GameStrings::Chinese()});
        lang->set_values({"en", "cn"});
        // Selected before onChanged is attached, because that handler closes the window and must
        // not run for the initial choice.
        lang->set_value(Languages::currLang());
        lang->onChanged = [this] { onLanguageChanged(); };
    }

    if (uikit::UiController* state = comp ? comp->getController("showState") : nullptr) {
        // The domestic page needs all three conditions: language "cn", no iPhone and not the
        // overseas version. With "cn" and isOverSeaVersion true, for example, page 3 is chosen.
        const bool other = Languages::currLang() != "cn" || isIPhone || GameCtrl::isOverSeaVersion;
        state->setSelectedIndex(other ? SHOW_STATE_OTHER : SHOW_STATE_DOMESTIC);
    }

    if (uikit::UiObject* ad = GetChild(mainView, "ad"))
        adLoadMsg = AddComp(new AD_LoadMsg(ad, true, std::string(AdNames::YUANS_MSG)));

    if (uikit::UiObject* protocol = GetChild("btnProtocol"))
        protocol->onClick([] { PlatformUtils::OpenPrivacyPolicy(); });
}

void SettingWin::onSoundChanged() {
    const bool on = chkSound->selected();
    storeOption(GameData::OPT_SOUND, on);
    GameCtrl::SetMute(!on);
}

void SettingWin::onShakeChanged() {
    storeOption(GameData::OPT_SHAKE, chkShake->selected());
}

void SettingWin::onLanguageChanged() {
    const std::string value = lang->value();
    GameData::SetString(GameData::OPT_LANGUAGE, value);
    GameData::SetData<std::string>(GameData::OPT_LANGUAGE, value);
    closeWindow();
    GameCtrl::SetLanguage(value);
}

void SettingWin::closeWindow() {
    if (adLoadMsg)
        adLoadMsg->CloseAD();
    Close();
}

} // namespace Tankorb
