/*
 * Sends analytics events and level results to Java through AndroidBridge. The three TJCustomEvent
 * overloads share one Java method name, so the argument list is what tells them apart.
 */
#include "game/sdk/android/TjAndroid.h"

#include "game/sdk/AndroidBridge.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {
namespace {
AndroidBridge& bridge() {
    return AndroidBridge::Instance();
}
} // namespace

void TjAndroid::Register() {
    Extend::SingletonInterfaceExtend::Register<TjBase>("Qs.TjAndroid",
                                                       [] { return std::make_unique<TjAndroid>(); });
}

void TjAndroid::TJCustomEvent(std::string_view eventId) {
    bridge().CallFun("TJCustomEvent", {std::string(eventId)});
}

void TjAndroid::TJCustomEvent(std::string_view eventId, std::string_view label) {
    bridge().CallFun("TJCustomEvent", {std::string(eventId), std::string(label)});
}

// The map travels as one argument after the event name, not as separate pairs.
void TjAndroid::TJCustomEvent(std::string_view eventId, const JavaStringMap& values) {
    bridge().CallFun("TJCustomEvent", {std::string(eventId), values});
}

void TjAndroid::StartLevel(std::string_view level) {
    bridge().CallFun("startLevel", {std::string(level)});
}

// Level comes first, then score; both are text, so swapping them would still compile.
void TjAndroid::FinishLevel(std::string_view level, std::string_view score) {
    bridge().CallFun("finishLevel", {std::string(level), std::string(score)});
}

void TjAndroid::FailLevel(std::string_view level, std::string_view score) {
    bridge().CallFun("failLevel", {std::string(level), std::string(score)});
}

} // namespace Qs
