/*
 * Looks up the activity once in the constructor and forwards each named void call to it.
 */
#include "game/sdk/AndroidBridge.h"

#include "game/sdk/JavaBridge.h"

#include <stdexcept>

namespace Qs {

AndroidBridge::AndroidBridge() {
    if (JavaBridge* vm = JavaBridge::Installed())
        activity = vm->getStaticObjectField(PLAYER_CLASS, ACTIVITY_FIELD);
    // Covers both a missing VM and an empty field, so the call methods can dereference activity
    // unchecked.
    if (!activity)
        throw std::runtime_error("AndroidManger curActivity is null !");
}

void AndroidBridge::CallFun(std::string_view funName) {
    activity->callVoid(funName, {});
}

void AndroidBridge::CallFun(std::string_view funName, const JavaArgs& args) {
    activity->callVoid(funName, args);
}

} // namespace Qs
