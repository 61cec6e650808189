/*
 * Turns each advertising request into a call of a Java method by name, through the shared
 * AndroidBridge. The names are plain strings, so the compiler cannot check them against the Java
 * side.
 */
#include "game/sdk/android/ADAndroid.h"

#include "game/sdk/AndroidBridge.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {
namespace {
AndroidBridge& bridge() {
    return AndroidBridge::Instance();
}
} // namespace

void ADAndroid::Register() {
    // The name must equal what FullName() builds: "Qs." + "AD" (the tag left of "ADManager") +
    // "Android".
    Extend::SingletonInterfaceExtend::Register<ADBase>("Qs.ADAndroid",
                                                       [] { return std::make_unique<ADAndroid>(); });
}

void ADAndroid::OpenAd(std::string_view adName) {
    bridge().CallFun("openAd", {std::string(adName)});
}

// The sized overload calls a different Java method, with the arguments in the order name, width,
// height, x, y.
void ADAndroid::OpenAd(std::string_view adName, int width, int height, int x, int y) {
    bridge().CallFun("openYsAd", {std::string(adName), width, height, x, y});
}

void ADAndroid::CloseAd(std::string_view adName) {
    bridge().CallFun("closeAd", {std::string(adName)});
}

bool ADAndroid::IsAdReady(std::string_view adName) {
    return bridge().CallFun<bool>("isAdReady", {std::string(adName)});
}

bool ADAndroid::IsAdBeOpenInLevel(std::string_view adName, int level) {
    return bridge().CallFun<bool>("isAdBeOpenInLevel", {std::string(adName), level});
}

} // namespace Qs
