#include "app/CashReport.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/PlayerCashPoint.h"

namespace app {

namespace {

// Yuan as a whole number of fen over 100, so that 0.3 reads 0.3 and not its float's noise.
double cashReportYuan(float yuan) {
    return Tankorb::PlayerCashPoint::CashFen(yuan) / 100.0;
}

} // namespace

nlohmann::json CashReport::Report() {
    nlohmann::json withdrawals = nlohmann::json::array();
    for (const Tankorb::TixianConfigActivity& tier : Tankorb::HongbaoData::paidOut)
        withdrawals.push_back({{"type", tier.type}, {"amount", cashReportYuan(tier.amount)}});
    const double total =
        Tankorb::PlayerCashPoint::isEnabled ? cashReportYuan(Tankorb::PlayerCashPoint::inst().cashTotal()) : 0.0;
    return {{"cashTotal", total}, {"withdrawals", withdrawals}};
}

} // namespace app
