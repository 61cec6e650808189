#include "game/cash/PlayerCashPoint.h"

#include "engine/core/StaticState.h"
#include "engine/util/Clock.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/store/GameData.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerCashPoint> PlayerCashPoint::instance;

namespace {
engine::StaticState::Registrar resetCashPoint{[] {
    PlayerCashPoint::Destroy();
    PlayerCashPoint::isEnabled = false;
    PlayerCashPoint::sendAmountToServer = nullptr;
    PlayerCashPoint::showInitWin = nullptr;
}};

// Keys through GameData (stored with the "TANKORB_" prefix). Money in whole fen.
constexpr std::string_view KEY_MAX_BALANCE = "cashpoint_maxBalance";
constexpr std::string_view KEY_VIDEO_NUMS = "cashpoint_videoNums";
constexpr std::string_view KEY_AMOUNT = "cashpoint_amount";
constexpr std::string_view KEY_CASH = "cashpoint_cash";
constexpr std::string_view KEY_CASH_OF_TASK = "cashpoint_cashOfTask";
constexpr std::string_view KEY_UNLOCK_TANK = "cashpoint_cashAddedByUnlockTank";
constexpr std::string_view KEY_ENDLESS_RESULT = "cashpoint_cashAddedByEndlessMode";
constexpr std::string_view KEY_ENDLESS_EACH = "cashpoint_cashAddedByEndlessModeEach";
constexpr std::string_view KEY_NORMAL = "cashpoint_cashAddedByNormalMode";
constexpr std::string_view KEY_ENDLESS_COUNT = "cashpoint_endlessCountToday";
constexpr std::string_view KEY_ENDLESS_LAST_DAY = "cashpoint_endlessLastDay";
constexpr std::string_view KEY_GOT_TANK_IDS = "cashpoint_gotTankIds";

// The full value of the points store in yuan (40000 / 100000).
constexpr float AMOUNT_CASH_MAX = 0.4f;

// Splits at every ',' like the stored form expects: "" gives one empty entry.
std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string joinIds(const std::vector<std::string>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += ',';
        text += ids[i];
    }
    return text;
}

void dispatchUpdated() {
    EventManager::GetInstance().DispatchEvent(GameEvents::PLAYER_CASH_POINT_UPDATED);
}
} // namespace

PlayerCashPoint::PlayerCashPoint()
    : cashOfNormalMode(*this, 1), cashOfEndlessMode(*this, 2), cashOfEndlessModeResult(*this, 3),
      cashOfUnlockTank(*this, 4) {}

PlayerCashPoint::~PlayerCashPoint() = default;

PlayerCashPoint& PlayerCashPoint::inst() {
    if (!instance) {
        instance.reset(new PlayerCashPoint());
        instance->readData();
    }
    return *instance;
}

void PlayerCashPoint::Destroy() {
    instance.reset();
}

// --- conversions ---

int PlayerCashPoint::CashFen(float yuan) {
    // Every amount of the game is a whole number of fen, but its float often lies a hair below
    // the true value: 4.2 is 4.1999998 in single precision, so a plain floor(4.2 x 100) gives 419
    // and a save would lose a fen. Values within a hundredth of a fen below a whole fen are taken
    // as that fen; real fractions of a fen (from configured rewards) still round down.
    constexpr double NOISE_FEN = 0.01;
    return static_cast<int>(std::floor(static_cast<double>(yuan) * 100.0 + NOISE_FEN));
}

float PlayerCashPoint::CashYuan(int fen) {
    return static_cast<float>(fen) / 100.0f;
}

float PlayerCashPoint::CashOfAmount(int points) {
    return static_cast<float>(points) / RATE_CASH;
}

// --- caps and clamping ---

float PlayerCashPoint::getMaxCash() const {
    if (maxBalance_ <= 0)
        return MAX_CASH;
    return static_cast<float>(maxBalance_) / 100.0f - AMOUNT_CASH_MAX;
}

float PlayerCashPoint::getMaxCashTotal() const {
    if (maxBalance_ <= 0)
        return MAX_CASH_TOTAL;
    return static_cast<float>(maxBalance_) / 100.0f;
}

void PlayerCashPoint::clampCash() {
    cash_ = std::min(cash_, getMaxCash());
}

void PlayerCashPoint::clampAmount() {
    amount_ = std::min(amount_, MAX_AMOUNT);
}

// --- the two stores ---

float PlayerCashPoint::cash() {
    clampCash();
    return cash_;
}

void PlayerCashPoint::set_cash(float v) {
    const float previous = cash_;
    cash_ = v;
    clampCash();
    saveData();
    if (cash_ != previous)
        reportBalance();
    dispatchUpdated();
}

int PlayerCashPoint::amount() {
    clampAmount();
    return amount_;
}

void PlayerCashPoint::set_amount(int v) {
    const int previous = amount_;
    amount_ = std::min(v, MAX_AMOUNT);
    saveData();
    if (amount_ != previous)
        reportBalance();
    dispatchUpdated();
}

void PlayerCashPoint::set_videoNums(int v) {
    const int previous = videoNums_;
    videoNums_ = v;
    saveData();
    if (videoNums_ != previous)
        reportBalance();
}

void PlayerCashPoint::set_maxBalance(int v) {
    if (v == maxBalance_)
        return;
    maxBalance_ = v;
    saveData();
}

float PlayerCashPoint::cashOfAmount() {
    return CashOfAmount(amount());
}

float PlayerCashPoint::cashTotal() {
    return cash() + cashOfAmount();
}

bool PlayerCashPoint::canGetCash(float addCash) {
    return isEnabled && cash() + addCash < getMaxCash();
}

void PlayerCashPoint::reportBalance() {
    if (sendAmountToServer)
        sendAmountToServer();
}

// --- credits ---

void PlayerCashPoint::addCashTo(float& total, float v) {
    total += v;
    set_cash(cash() + v);
    saveData();
}

void PlayerCashPoint::AddCashByNormalMode(float v) {
    addCashTo(cashOfNormalMode.gotTotal, v);
}

void PlayerCashPoint::AddCashByEndlessMode(float v) {
    addCashTo(cashOfEndlessMode.gotTotal, v);
}

void PlayerCashPoint::AddCashByEndlessModeResult(float v) {
    addCashTo(cashOfEndlessModeResult.gotTotal, v);
}

void PlayerCashPoint::AddCashByUnlockTank(float v) {
    addCashTo(cashOfUnlockTank.gotTotal, v);
}

void PlayerCashPoint::AddCashByTask(float v) {
    addCashTo(cashOfTask, v);
}

// --- the daily endless limit ---

bool PlayerCashPoint::haveEndlessChanceToday() {
    engine::Clock::LocalTime today{};
    if (!GameCtrl::TryGetTimeToday(today))
        return false;
    const std::string day = engine::Clock::formatLocal(today);
    if (day != endlessLastDay) {
        endlessCountToday_ = 0;
        endlessLastDay = day;
        saveData();
    }
    return endlessCountToday_ < ENDLESS_CHANGCE_ONEDAY;
}

void PlayerCashPoint::useEndlessChanceToday() {
    ++endlessCountToday_;
    saveData();
}

// --- unlock packets ---

bool PlayerCashPoint::CanGetTankHongbao(int tankId) {
    return tankId == TANK_ID_START_TO_GET_CASH || tankId >= 7;
}

bool PlayerCashPoint::isGotForUnlockTank(int tankId) const {
    const std::string id = std::to_string(tankId);
    return std::find(gotTankIds.begin(), gotTankIds.end(), id) != gotTankIds.end();
}

void PlayerCashPoint::setGotForUnlockTank(int tankId) {
    if (!isGotForUnlockTank(tankId))
        gotTankIds.push_back(std::to_string(tankId));
    saveData();
}

// --- the newcomer packet ---

void PlayerCashPoint::CheckForInit(InitCallback callback) {
    PlayerCashPoint& self = inst();
    if (!isEnabled || self.cash() != 0.0f) {
        if (callback)
            callback(false);
        return;
    }
    if (showInitWin) {
        // The window calls the callback when it closes; the cash is credited now, before the
        // player opens the packet, so leaving the window early loses nothing.
        showInitWin(std::move(callback));
        self.set_cash(INIT_CASH);
        self.saveData();
        return;
    }
    self.set_cash(INIT_CASH);
    self.saveData();
    if (callback)
        callback(true);
}

void PlayerCashPoint::CheckCashAmount() {
    clampCash();
    clampAmount();
    saveData();
}

// --- withdrawal bookkeeping ---

void PlayerCashPoint::DoTixian(float val) {
    const float pointsMoney = cashOfAmount();
    amount_ = 0;
    cash_ = cash() - (val - pointsMoney);

    float& endlessEach = cashOfEndlessMode.gotTotal;
    float& endlessResult = cashOfEndlessModeResult.gotTotal;
    float& normal = cashOfNormalMode.gotTotal;
    float& unlockTank = cashOfUnlockTank.gotTotal;
    const float sum = endlessEach + endlessResult + normal + unlockTank;
    if (sum != 0.0f) {
        // Each share floored to the fen; the new-tank total takes what the floors left over, so
        // the four totals still add up to the new cash.
        endlessEach = CashYuan(CashFen(cash_ * endlessEach / sum));
        endlessResult = CashYuan(CashFen(cash_ * endlessResult / sum));
        normal = CashYuan(CashFen(cash_ * normal / sum));
        unlockTank = cash_ - (endlessEach + endlessResult + normal);
    } else {
        // Nothing was credited from the sources (all cash came from tasks, level-ups, the
        // newcomer or special packet): there are no shares, so the new-tank total carries it all.
        endlessEach = 0.0f;
        endlessResult = 0.0f;
        normal = 0.0f;
        unlockTank = cash_;
    }
    set_maxBalance(0);
}

// --- persistence ---

void PlayerCashPoint::saveData() {
    clampCash();
    clampAmount();
    GameData::SetInt(KEY_MAX_BALANCE, maxBalance_);
    GameData::SetInt(KEY_VIDEO_NUMS, videoNums_);
    GameData::SetInt(KEY_AMOUNT, amount_);
    GameData::SetInt(KEY_CASH, CashFen(cash_));
    GameData::SetInt(KEY_CASH_OF_TASK, CashFen(cashOfTask));
    GameData::SetInt(KEY_UNLOCK_TANK, CashFen(cashOfUnlockTank.gotTotal));
    GameData::SetInt(KEY_ENDLESS_RESULT, CashFen(cashOfEndlessModeResult.gotTotal));
    GameData::SetInt(KEY_ENDLESS_EACH, CashFen(cashOfEndlessMode.gotTotal));
    GameData::SetInt(KEY_NORMAL, CashFen(cashOfNormalMode.gotTotal));
    GameData::SetInt(KEY_ENDLESS_COUNT, endlessCountToday_);
    GameData::SetString(KEY_ENDLESS_LAST_DAY, endlessLastDay);
    GameData::SetString(KEY_GOT_TANK_IDS, joinIds(gotTankIds));
}

void PlayerCashPoint::readData() {
    maxBalance_ = GameData::GetInt(KEY_MAX_BALANCE, 0);
    videoNums_ = GameData::GetInt(KEY_VIDEO_NUMS, 0);
    amount_ = GameData::GetInt(KEY_AMOUNT, 0);
    cash_ = CashYuan(GameData::GetInt(KEY_CASH, 0));
    cashOfTask = CashYuan(GameData::GetInt(KEY_CASH_OF_TASK, 0));
    cashOfUnlockTank.gotTotal = CashYuan(GameData::GetInt(KEY_UNLOCK_TANK, 0));
    cashOfEndlessModeResult.gotTotal = CashYuan(GameData::GetInt(KEY_ENDLESS_RESULT, 0));
    cashOfEndlessMode.gotTotal = CashYuan(GameData::GetInt(KEY_ENDLESS_EACH, 0));
    cashOfNormalMode.gotTotal = CashYuan(GameData::GetInt(KEY_NORMAL, 0));
    endlessCountToday_ = GameData::GetInt(KEY_ENDLESS_COUNT, 0);
    endlessLastDay = GameData::GetString(KEY_ENDLESS_LAST_DAY, "");
    gotTankIds = splitIds(GameData::GetString(KEY_GOT_TANK_IDS, ""));
}

} // namespace Tankorb
