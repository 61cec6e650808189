/*
 * Works out how far the player's balance is from the next withdrawal target and shows the gap, or
 * hides the hint once nothing is missing. The constructor fills it once; a later change of balance
 * shows only after another Refresh.
 */
#include "game/cash/HongbaoTipNeed.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoFormat.h"
#include "game/cash/PlayerCashPoint.h"
#include "uikit/UiObject.h"

namespace Tankorb {

HongbaoTipNeed::HongbaoTipNeed(uikit::UiObject* obj_) : BaseComponent(obj_) {
    Refresh();
}

float HongbaoTipNeed::Target() {
    if (const float notDone = HongbaoData::GetSpecialHongbaoConfNotComplete(); notDone > 0.0f)
        return notDone;
    if (HongbaoData::GetSpecialHongbaoConf() > 0.0f)
        return PlayerCashPoint::CASHES[0] + PlayerCashPoint::MAX_CASH_ADDITION;
    return PlayerCashPoint::CASHES[0];
}

void HongbaoTipNeed::Refresh() {
    if (hasDispose)
        return;
    cashTixian = Target();
    // With a target of 35 and a total of 30.5, 4.5 is missing and the hint shows; at 35 or above
    // it hides.
    const float missing = cashTixian - PlayerCashPoint::inst().cashTotal();
    if (uikit::UiObject* desc = GetChild("desc"))
        desc->setText(HongbaoFormat::Fill("fmtTipCashNeeded", HongbaoFormat::UpTo2(missing)));
    SetVisible(missing > 0.0f);
}

} // namespace Tankorb
