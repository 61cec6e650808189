/*
 * Runs desktop ads on a map from placement name to its view and countdown task, with at most one
 * entry per name. OpenAd picks the kind; show() makes the entry, and for videos and interstitials
 * startCountdown() then attaches a coroutine to it. When the time is up the coroutine removes the
 * entry through close() and, for a video, sends the result; CloseAd and an interstitial's close
 * button reach the same close() earlier and stop the task. A shared token, alive_, lets a task
 * that outlives this object notice and end.
 */
#include "game/sdk/pc/ADPc.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/DesktopSdk.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"
#include "uikit/UiRoot.h"

#include <cmath>
#include <utility>

namespace Qs {
namespace {
void sendResult(std::string result) {
    if (engine::Engine::exists())
        engine::Engine::get().sendMessage(ADManager::ClassName(), "VideoCallBack", std::move(result));
}
} // namespace

ADPc::ADPc() : alive_(std::make_shared<ADPc*>(this)) {}

ADPc::~ADPc() {
    alive_.reset();
    for (auto& [name, shown] : shown_)
        shown.countdown.stop();
}

void ADPc::Register() {
    Extend::SingletonInterfaceExtend::Register<ADBase>("Qs.ADPc", [] { return std::make_unique<ADPc>(); });
}

void ADPc::OpenAd(std::string_view adName) {
    const AdPresentation::Kind kind = AdPresentation::KindOf(adName);
    switch (kind) {
    case AdPresentation::Kind::Video: {
        const DesktopSdk::Config& config = DesktopSdk::config();
        std::string result = std::string(adName) + (config.videoWatched ? "#true" : "#false");
        if (config.videoDelay <= 0.0) {
            sendResult(std::move(result));
            return;
        }
        // Checked before show(), which would close the running video and stop its countdown, so
        // its result would never come.
        if (shown_.find(adName) != shown_.end()) {
            engine::logf("DesktopSdk: video {} is playing already", adName);
            return;
        }
        show(adName, kind);
        startCountdown(std::string(adName), config.videoDelay, std::move(result));
        return;
    }
    case AdPresentation::Kind::Interstitial:
        show(adName, kind);
        startCountdown(std::string(adName), INTERSTITIAL_SECONDS, {});
        return;
    case AdPresentation::Kind::Banner:
        show(adName, kind);
        return;
    case AdPresentation::Kind::Native:
        engine::logf("DesktopSdk: native ad {} opened without a rectangle; nothing to show", adName);
        return;
    }
}

void ADPc::OpenAd(std::string_view adName, int width, int height, int x, int y) {
    if (!DesktopSdk::IsAdReady(adName))
        return;
    // Back from the screen pixels ADManager scaled to, to the UI units of the root.
    const auto [screenW, screenH] = ADManager::ScreenSize();
    const glm::vec2 root = uikit::UiRoot::inst().size();
    // For example, a screen 1920 wide over a root 960 wide gives 0.5, so x = 200 becomes 100; a
    // screen size of zero falls back to 1 and leaves the numbers unscaled.
    const float sx = screenW > 0 ? root.x / static_cast<float>(screenW) : 1.0f;
    const float sy = screenH > 0 ? root.y / static_cast<float>(screenH) : 1.0f;
    show(adName, AdPresentation::Kind::Native, static_cast<float>(x) * sx, static_cast<float>(y) * sy,
         static_cast<float>(width) * sx, static_cast<float>(height) * sy);
}

void ADPc::CloseAd(std::string_view adName) {
    auto it = shown_.find(adName);
    // A playing video is not the game's to close: it ends with its result.
    if (it == shown_.end() || it->second.kind == AdPresentation::Kind::Video)
        return;
    close(adName);
}

bool ADPc::IsAdReady(std::string_view adName) {
    return DesktopSdk::IsAdReady(adName);
}

bool ADPc::IsAdBeOpenInLevel(std::string_view, int) {
    return DesktopSdk::config().adOpenInLevel;
}

AdPresentation* ADPc::ViewOf(std::string_view adName) const {
    auto it = shown_.find(adName);
    return it == shown_.end() ? nullptr : it->second.view.get();
}

void ADPc::show(std::string_view adName, AdPresentation::Kind kind, float x, float y, float w, float h) {
    // Opening a shown banner or native ad again moves it rather than stacking a second one.
    close(adName);
    // The entry is made even without a view, because startCountdown() and the playing check look
    // for it.
    Shown& shown = shown_[std::string(adName)];
    shown.kind = kind;
    if (presentAd)
        shown.view = presentAd(std::string(adName), kind, x, y, w, h);
    if (shown.view && kind == AdPresentation::Kind::Interstitial)
        shown.view->onClose = [this, name = std::string(adName)] { close(name); };
}

void ADPc::startCountdown(const std::string& adName, double seconds, std::string result) {
    auto it = shown_.find(adName);
    if (it == shown_.end())
        return;
    engine::Task task = countdown(alive_, adName, seconds, std::move(result));
    // On the manager's behaviour (kept across scene loads), else on the scene.
    if (ADManager* manager = ADManager::Instance())
        it->second.countdown = manager->startTask(std::move(task));
    else
        it->second.countdown = engine::Engine::get().scene().startTask(std::move(task));
}

void ADPc::close(std::string_view adName, bool stopCountdown) {
    auto it = shown_.find(adName);
    if (it == shown_.end())
        return;
    // Moved out and erased before the view is dismissed, so a nested close() of the same name
    // finds nothing.
    Shown shown = std::move(it->second);
    shown_.erase(it);
    // A countdown closing its own ad is not stopped here, as it has yet to send the result.
    if (stopCountdown)
        shown.countdown.stop();
    AdPresentation::Dismiss(std::move(shown.view));
}

// Takes its arguments by value: the coroutine reads them in later frames, after the caller's
// strings may be gone.
engine::Task ADPc::countdown(std::weak_ptr<ADPc*> self, std::string adName, double seconds,
                             std::string result) {
    const engine::Time& time = engine::Engine::get().time();
    const double end = time.unscaledTime() + seconds;
    for (;;) {
        // Locked anew each frame: the previous reference ends with the loop body, so after the
        // destructor has reset alive_ this lock fails and no result is sent.
        const auto owner = self.lock();
        if (!owner)
            co_return;
        const double left = end - time.unscaledTime();
        if (left <= 0.0) {
            (*owner)->close(adName, false);
            break;
        }
        // Rounded up: 2.3 seconds left shows 3, and 0 is never shown because the test above ends
        // the loop first.
        if (AdPresentation* view = (*owner)->ViewOf(adName))
            view->SetCountdown(static_cast<int>(std::ceil(left)));
        co_await engine::nextFrame();
    }
    if (!result.empty())
        sendResult(std::move(result));
}

} // namespace Qs
