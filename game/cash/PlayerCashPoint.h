// The player's red-packet balance: a cash store in yuan and a points store (gold bricks, 100000
// points per yuan), the running totals of the four random sources that cash is drawn from, the
// caps that keep the balance below the withdrawal tiers, the daily limit of endless-chapter
// packets (on the network date) and the tanks whose unlock packet was collected.
//
// One instance for the process, made on first use of inst(); it reads its keys at once and writes
// them on every change through GameData (prefixed "TANKORB_cashpoint_..."). Money is a float in
// yuan here and whole fen (floor of yuan x 100) on disk.
//
// Clamping is lazy: a value above a cap is stored as given and lowered to the cap by the next
// reader (the getters, canGetCash, the credits, saveData). Nothing clamps from below.
#pragma once

#include "game/cash/CashRandom.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {

class PlayerCashPoint {
public:
    static constexpr int MAX_AMOUNT = 40000;                   // cap of the points store
    static constexpr float MAX_CASH = 28.04f;                  // cash cap without a server limit
    static constexpr float MAX_CASH_TOTAL = 28.44f;            // cash + points cap without a server limit
    static constexpr float MAX_CASH_ADDITION = 5.0f;           // step of the special packet and the hints
    static constexpr float INIT_CASH = 1.08f;                  // the newcomer packet
    static constexpr float RATE_CASH = 100000.0f;              // points per yuan
    static constexpr float TIP_CASH = 5.0f;                    // same 5-yuan step
    static constexpr float CASHES[3] = {30.0f, 50.0f, 100.0f}; // built-in withdrawal tiers, lowest first
    static constexpr int TANK_ID_START_TO_GET_CASH = 2;
    static constexpr int ENDLESS_SCORE_START_TO_GET_CASH = 3;
    static constexpr int ENDLESS_CHANGCE_ONEDAY = 50; // endless-chapter packets per network day

    // The cash layer is on. False at start; the main screen sets it when the SDK's cash switch
    // answers a positive whole number, and nothing sets it back during a run.
    static inline bool isEnabled = false;

    // Called by the setters of cash, amount and videoNums when the stored value changed: the
    // cash-server state (HongbaoData) sets it to its balance report (SendAmountToServer). Empty:
    // no report. Cleared by the reset between tests.
    static inline std::function<void()> sendAmountToServer;

    // The newcomer-packet window (HongbaoInitWin::Show): CheckForInit hands it the caller's
    // callback, which the window calls with its close result. Empty (no window layer yet): the
    // callback is called with true at once. Cleared by the reset between tests.
    using InitCallback = std::function<void(bool)>;
    static inline std::function<void(InitCallback)> showInitWin;

    PlayerCashPoint(const PlayerCashPoint&) = delete;
    PlayerCashPoint& operator=(const PlayerCashPoint&) = delete;
    ~PlayerCashPoint();

    // The instance; the first call builds the four sources (type ids 1..4, bands from the loaded
    // configuration) and reads the saved values. Needs an engine (its preferences). The reference
    // stays valid until Destroy() (or the reset between tests).
    [[nodiscard]] static PlayerCashPoint& inst();
    static void Destroy();

    // --- conversions ---
    // floor(yuan x 100) as a whole number of fen, rounded down; float noise just below a whole
    // fen (within 0.01 fen) counts as that fen.
    [[nodiscard]] static int CashFen(float yuan);
    [[nodiscard]] static float CashYuan(int fen);
    [[nodiscard]] static float CashOfAmount(int points);

    // --- the two stores ---
    // Cash in yuan, lowered to getMaxCash() first.
    [[nodiscard]] float cash();
    // Stores v, clamps it, saves; reports the balance if the stored value changed; always
    // dispatches "PLAYER_CASH_POINT_UPDATED".
    void set_cash(float v);
    // Points, lowered to MAX_AMOUNT first.
    [[nodiscard]] int amount();
    // Stores min(v, MAX_AMOUNT), saves; reports if changed; always dispatches the event.
    void set_amount(int v);
    [[nodiscard]] int videoNums() const { return videoNums_; }
    // Stores, saves; reports if changed. No event.
    void set_videoNums(int v);
    // The server's balance limit in fen; 0 = none received.
    [[nodiscard]] int maxBalance() const { return maxBalance_; }
    // Stores; saves only when the value changed.
    void set_maxBalance(int v);
    [[nodiscard]] int endlessCountToday() const { return endlessCountToday_; }
    // Stores only.
    void set_endlessCountToday(int v) { endlessCountToday_ = v; }

    // The points' money value, amount / 100000 (after clamping).
    [[nodiscard]] float cashOfAmount();
    // Clamped cash + cashOfAmount: the balance shown everywhere and sent to the server.
    [[nodiscard]] float cashTotal();

    // The caps: MAX_CASH / MAX_CASH_TOTAL while maxBalance <= 0, else maxBalance/100 - 0.4 and
    // maxBalance/100.
    [[nodiscard]] float getMaxCash() const;
    [[nodiscard]] float getMaxCashTotal() const;
    // isEnabled and clamped cash + addCash strictly below getMaxCash().
    [[nodiscard]] bool canGetCash(float addCash);

    // --- credits: v yuan to one source's total (the full v, even when the cap swallows part of
    // it) and to the cash store through set_cash, then save ---
    void AddCashByNormalMode(float v);
    void AddCashByEndlessMode(float v);
    void AddCashByEndlessModeResult(float v);
    void AddCashByUnlockTank(float v);
    void AddCashByTask(float v);

    // --- the daily limit of endless-chapter packets, on the network date ---
    // False without a network date. A new date resets the count (and saves). True while fewer
    // than ENDLESS_CHANGCE_ONEDAY packets were used that day.
    [[nodiscard]] bool haveEndlessChanceToday();
    // One more packet used today; saves.
    void useEndlessChanceToday();

    // --- unlock packets ---
    // Tank 2 and every tank from 7 on.
    [[nodiscard]] static bool CanGetTankHongbao(int tankId);
    [[nodiscard]] bool isGotForUnlockTank(int tankId) const;
    // Appends the id if absent; saves in any case.
    void setGotForUnlockTank(int tankId);

    // The newcomer packet: with the layer on and clamped cash exactly 0, shows the packet window
    // (with `callback`) and at once sets cash to INIT_CASH and saves; otherwise calls
    // callback(false). `callback` may be empty.
    static void CheckForInit(InitCallback callback);

    // Clamps both stores to their caps and saves (used after the server sent a new limit).
    void CheckCashAmount();

    // A paid-out withdrawal of `val` yuan: the points' money is spent first, the rest comes off
    // the cash; the four source totals are rescaled to the new cash by their old shares (all of
    // it to the new-tank total when they summed to 0); maxBalance is cleared through its setter.
    // No event and no report.
    void DoTixian(float val);

    void saveData();
    void readData();

    // The four random sources (type ids 1..4). Owned by this model.
    CashRandom cashOfNormalMode;        // 1: normal-mode level cleared
    CashRandom cashOfEndlessMode;       // 2: endless-mode chapter cleared
    CashRandom cashOfEndlessModeResult; // 3: endless-mode new record
    CashRandom cashOfUnlockTank;        // 4: new tank

    std::vector<std::string> gotTankIds; // decimal texts of the tanks whose unlock packet was taken
    std::string endlessLastDay;          // network date of the last count reset (compared as text)
    float cashOfTask = 0.0f;             // yuan credited by cash tasks

private:
    PlayerCashPoint();
    // Lowers the stored values above their caps (without saving).
    void clampCash();
    void clampAmount();
    void reportBalance();
    // source.gotTotal += v, then cash = clamped cash + v through the setter, then save.
    void addCashTo(float& total, float v);

    int maxBalance_ = 0;
    int amount_ = 0;
    float cash_ = 0.0f;
    int videoNums_ = 0;
    int endlessCountToday_ = 0;

    static std::unique_ptr<PlayerCashPoint> instance;
};

} // namespace Tankorb
