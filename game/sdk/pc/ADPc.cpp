#include "game/sdk/pc/ADPc.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/task/Task.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/DesktopSdk.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {
namespace {
// Parameters by value: they live in the coroutine's frame for as long as it waits.
engine::Task sendAfter(double delay, std::string objectName, std::string method, std::string arg) {
    co_await engine::realSeconds(delay);
    if (engine::Engine::exists())
        engine::Engine::get().sendMessage(std::move(objectName), std::move(method), std::move(arg));
}
} // namespace

void ADPc::Register() {
    Extend::SingletonInterfaceExtend::Register<ADBase>("Qs.ADPc", [] { return std::make_unique<ADPc>(); });
}

void ADPc::OpenAd(std::string_view adName) {
    const DesktopSdk::Config& config = DesktopSdk::config();
    std::string result = std::string(adName) + (config.videoWatched ? "#true" : "#false");
    engine::Engine& engine = engine::Engine::get();
    if (config.videoDelay <= 0.0)
        engine.sendMessage(ADManager::ClassName(), "VideoCallBack", std::move(result));
    else
        engine.scene().startTask(
            sendAfter(config.videoDelay, ADManager::ClassName(), "VideoCallBack", std::move(result)));
}

bool ADPc::IsAdReady(std::string_view adName) {
    return DesktopSdk::IsAdReady(adName);
}

bool ADPc::IsAdBeOpenInLevel(std::string_view, int) {
    return DesktopSdk::config().adOpenInLevel;
}

} // namespace Qs
