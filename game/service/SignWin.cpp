/*
 * Builds the seven-day ladder from the player's signed day count and the sign-in table, then pays
 * today's reward through claim. The plain button and a watched video both end there, one with
 * reward and the other with rewardBuyAd, which are worked out when the UI completes. The day cells
 * start at scale zero; a repeating timer moves dayAnimating along them, and each cell then runs
 * its own chain of tweens. Those tweens call back into the window, so Dispose kills them before
 * the base class disposes it.
 */
#include "game/service/SignWin.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/config/DataConfig.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLabTask.h"
#include "game/player/PlayerSignIn.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"
#include "uikit/UiTween.h"

#include <fmt/format.h>
#include <string>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetSignWin{[] { SignWin::set_showed(false); }};

// Does nothing when the object is null, is not a component or has no controller of that name, so
// callers need no checks of their own.
void signWinSetController(uikit::UiObject* o, const char* name, int index) {
    auto* c = o ? o->as<uikit::UiComponent>() : nullptr;
    if (uikit::UiController* ctrl = c ? c->getController(name) : nullptr)
        ctrl->setSelectedIndex(index);
}
} // namespace

SignWin::SignWin() {
    createUI(
        "Tankorb", "SignWinUI", [this] { onUIComplete(); }, true, true, true);
}

void SignWin::onUIComplete() {
    showed_ = true;
    const PlayerSignIn& signIn = PlayerSignIn::inst();
    const bool signedToday = signIn.signedToday();
    const int signedDays = signIn.signedDayCount();
    if (!signedToday) {
        // Table rows are numbered from 1: with 2 days signed, today's row is 3. Without a row both
        // rewards stay 0 and the buttons read "x0".
        if (const DOSignIn* today = DataConfig::GetSignIn(signedDays + 1)) {
            reward = today->reward;
            // The table gives the video's reward as a multiple of the plain one.
            rewardBuyAd = today->reward * today->freeMultiple_video;
        }
    }

    if (uikit::UiObject* close = GetChild("btnClose")) {
        close->setVisible(false);
        close->onClick([this] { Close(); });
        doOnce(DELAY_SHOW_CLOSE, [this] {
            if (uikit::UiObject* c = GetChild("btnClose"))
                c->setVisible(true);
        });
    }
    btnGet = GetChild("btnGet");
    if (btnGet) {
        btnGet->setText(fmt::format("x{}", reward));
        btnGet->setEnabled(!signedToday);
        btnGet->onClick([this] { onClickGet(); });
    }
    // Once today is signed, "btnOK" is the way out in place of the claim.
    if (uikit::UiObject* ok = GetChild("btnOK"))
        ok->onClick([this] { Close(); });
    if (uikit::UiController* c = comp ? comp->getController("signedToday") : nullptr)
        c->setSelectedIndex(signedToday ? 1 : 0);

    for (int i = 0; i < DAYS; ++i) {
        uikit::UiObject* day = GetChild("day" + std::to_string(i));
        // A missing cell is stored as null so that positions in days keep matching the day index;
        // the animation skips such entries.
        days.push_back(day);
        if (!day)
            continue;
        signWinSetController(day, "day", i);
        signWinSetController(day, "got", i < signedDays ? 1 : 0);
        auto* dayComp = day->as<uikit::UiComponent>();
        // The signed count includes today once today is signed, so today's slot moves relative to
        // it. With a count of 3, slot 3 gets the border while today is open, and slot 2 once it is
        // signed, since 2 + 1 equals 3.
        if (uikit::UiObject* border = dayComp ? dayComp->getChild("border") : nullptr)
            border->setVisible(i + (signedToday ? 1 : 0) == signedDays);
        if (uikit::UiObject* title = dayComp ? dayComp->getChild("title") : nullptr) {
            std::string text = GameStrings::Get("fmtSignDay");
            // The pattern comes from the game's strings and is only checked at run time. One that
            // does not format throws, and the cell then shows the raw pattern.
            try {
                text = fmt::format(fmt::runtime(text), i + 1);
            } catch (const fmt::format_error& e) {
                engine::logf("fmtSignDay does not format: {}", e.what());
            }
            title->setText(text);
        }
        if (uikit::UiObject* amount = dayComp ? dayComp->getChild("amount") : nullptr) {
            const DOSignIn* row = DataConfig::GetSignIn(i + 1);
            amount->setText(fmt::format("x{}", row ? row->reward : 0));
        }
    }
    startDayAnim();

    // Fetched and put on page 0 before the video button is made, because the button's ready
    // callback switches this controller.
    ctrlAd = comp ? comp->getController("ad") : nullptr;
    if (ctrlAd)
        ctrlAd->setSelectedIndex(0);
    btnPlay = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_SIGN_DOUBLE),
        [this](bool watched) { onAdPlayed(watched); }, [this](bool ready) { onAdReady(ready); }));
    btnPlay->SetTitle(fmt::format("x{}", rewardBuyAd));
    btnPlay->SetEnabled(!signedToday);

    AddEventListener(GameEvents::GUIDE_SHOW,
                     EventListener::Bind(this, "SignWin.onGuideShow", [this](const std::any&) {
                         if (!hasDispose)
                             Close();
                     }));
}

void SignWin::onAdReady(bool ready) {
    if (hasDispose || !ctrlAd)
        return;
    // The sign-in state is asked again here because readiness can be reported after a claim, when
    // the video must no longer be offered.
    ctrlAd->setSelectedIndex(ready && !PlayerSignIn::inst().signedToday() ? 1 : 0);
}

void SignWin::onClickGet() {
    claim(reward);
}

void SignWin::onAdPlayed(bool watched) {
    if (watched)
        claim(rewardBuyAd);
}

void SignWin::claim(uint32_t diamonds) {
    // One claim per window and per day: a second tap, or a window opened before today's sign-in
    // elsewhere, pays nothing more.
    if (hasDispose || claimed_ || PlayerSignIn::inst().signedToday())
        return;
    // Set before the calls below, so a claim that re-enters through one of them stops at the check
    // above.
    claimed_ = true;
    PlayerSignIn::inst().DoSignIn();
    // Copied before AddDiamond, so the congratulation window receives the balance without the new
    // diamonds.
    const LargeNum before = PlayerData::me().diamond;
    new CongratulationWin(CongratulationItemType::DIAMOND, diamonds, before);
    PlayerData::me().AddDiamond(static_cast<uint64_t>(diamonds));
    PlayerLabTask::AddAmount("finishSignIn", 1);
    Close();
}

void SignWin::startDayAnim() {
    for (uikit::UiObject* day : days)
        if (day) {
            day->setPivot(0.5f, 0.5f);
            day->setScale(0.0f, 0.0f);
        }
    dayAnimating = 0;
    doOnce(DAY_ANIM_START, [this] {
        // The first day now, each next one DAY_ANIM_INTERVAL later; the repeating timer stops
        // after the last.
        popNextDay();
        if (dayAnimating < DAYS)
            dayTimer_ = doLoop(DAY_ANIM_INTERVAL, [this] { popNextDay(); });
    });
}

// Starts one cell per call, stepping over null entries first. The call that starts the last cell
// also stops the timer. On the first call dayTimer_ is still 0, so there is nothing to clear, and
// startDayAnim creates the timer only if days remain.
void SignWin::popNextDay() {
    while (dayAnimating < DAYS && !days[static_cast<size_t>(dayAnimating)])
        ++dayAnimating;
    if (dayAnimating < DAYS)
        playDayStep(*days[static_cast<size_t>(dayAnimating++)], 0);
    if (dayAnimating >= DAYS && dayTimer_ != 0) {
        clearTimer(dayTimer_);
        dayTimer_ = 0;
    }
}

void SignWin::playDayStep(uikit::UiObject& day, size_t step) {
    static constexpr glm::vec2 kScales[] = {{1.2f, 1.2f}, {1.0f, 1.0f}, {1.1f, 1.1f}, {1.0f, 1.0f}};
    static constexpr float kDurations[] = {0.2f, 0.07f, 0.05f, 0.05f};
    if (hasDispose || step >= std::size(kScales))
        return;
    auto tween = uikit::UiTween::to(day, uikit::UiTween::Property::Scale, kScales[step], kDurations[step]);
    tween->onComplete([this, &day, step] { playDayStep(day, step + 1); });
    tweeners.push_back(tween);
}

void SignWin::Dispose() {
    if (hasDispose)
        return;
    for (const auto& t : tweeners)
        if (t)
            t->kill();
    tweeners.clear();
    BaseWindow::Dispose();
}

} // namespace Tankorb
