// Calls named instance methods of the running Android activity (the Java side of the maker's
// SDK). Made on first use by an Android implementation: it reads the activity once from the
// static field "currentActivity" of the engine's Android player class, and without a Java VM or
// an activity its creation fails with "AndroidManger curActivity is null !" (std::runtime_error;
// the next use tries again). Errors of a Java method propagate as errors of the call.
#pragma once

#include "game/sdk/JavaObject.h"
#include "game/sdk/extend/Singleton.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Qs {

class AndroidBridge : public Extend::Singleton<AndroidBridge> {
    friend class Extend::SingletonCreator;
    AndroidBridge();

public:
    // The engine's Android player class and its field holding the running activity.
    static constexpr std::string_view PLAYER_CLASS = "org.tankorb.engine.TankorbPlayer";
    static constexpr std::string_view ACTIVITY_FIELD = "currentActivity";

    // Void methods.
    void CallFun(std::string_view funName);
    void CallFun(std::string_view funName, const JavaArgs& args);
    // Methods returning T: std::string, bool or int.
    template <typename T>
    [[nodiscard]] T CallFun(std::string_view funName, const JavaArgs& args = {});

    // The activity; never null once the bridge exists. Shared with the VM that made it.
    [[nodiscard]] JavaObject& curActivity() const { return *activity; }

private:
    std::shared_ptr<JavaObject> activity;
};

template <typename T>
T AndroidBridge::CallFun(std::string_view funName, const JavaArgs& args) {
    if constexpr (std::is_same_v<T, std::string>)
        return activity->callString(funName, args);
    else if constexpr (std::is_same_v<T, bool>)
        return activity->callBool(funName, args);
    else {
        static_assert(std::is_same_v<T, int>, "Java calls return a string, a bool or an int");
        return activity->callInt(funName, args);
    }
}

} // namespace Qs
