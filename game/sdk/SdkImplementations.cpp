/*
 * Calls the Register() of each Android and desktop implementation in one go, on either platform;
 * which of them is made is settled later, when SingletonInterfaceExtend looks up a name ending in
 * "Android" or "Pc".
 */
#include "game/sdk/SdkImplementations.h"

#include "game/sdk/android/ADAndroid.h"
#include "game/sdk/android/CoreAndroid.h"
#include "game/sdk/android/PayAndroid.h"
#include "game/sdk/android/SocialAndroid.h"
#include "game/sdk/android/TjAndroid.h"
#include "game/sdk/android/ToolAndroid.h"
#include "game/sdk/pc/ADPc.h"
#include "game/sdk/pc/CorePc.h"
#include "game/sdk/pc/PayPc.h"
#include "game/sdk/pc/SocialPc.h"
#include "game/sdk/pc/TjPc.h"
#include "game/sdk/pc/ToolPc.h"

namespace Qs {

void SdkImplementations::RegisterAll() {
    // The six Android calls enter six different names, so their order does not matter.
    ADAndroid::Register();
    CoreAndroid::Register();
    PayAndroid::Register();
    SocialAndroid::Register();
    TjAndroid::Register();
    ToolAndroid::Register();
    ADPc::Register();
    CorePc::Register();
    PayPc::Register();
    SocialPc::Register();
    TjPc::Register();
    ToolPc::Register();
}

} // namespace Qs
