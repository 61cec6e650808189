/*
 * Shows the balance and answers the cash-out button with a tip, while InstallShowHook lets
 * HongbaoData open the window through a plain callback.
 */
#include "game/cash/HwHongbao_TixianWin.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>

namespace Tankorb {

HwHongbao_TixianWin::HwHongbao_TixianWin() {
    createUI_TopTop(
        "Tankorb", "HwHongbaoTixianWinUI", [this] { onUIComplete(); }, true, false, false);
}

void HwHongbao_TixianWin::InstallShowHook() {
    HongbaoData::showHwTixianWin = [] { new HwHongbao_TixianWin(); };
}

void HwHongbao_TixianWin::onUIComplete() {
    if (uikit::UiObject* close = GetChild(mainView, "win/btnClose"))
        close->onClick([this] { Close(); });
    // cashTotal adds the points' value to the cash: 4.2 in cash and 0.4 in points show as 4.60.
    // The text is set once, so later balance changes do not appear in it.
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText(fmt::format("{:.2f}[size=35]USD[/size]", PlayerCashPoint::inst().cashTotal()));
    if (uikit::UiObject* cashOut = GetChild("btnCashOut"))
        cashOut->onClick([] { new TipFloatWin(GameStrings::Get("tipHwTixianMustReach"), TIP_SECONDS); });
}

} // namespace Tankorb
