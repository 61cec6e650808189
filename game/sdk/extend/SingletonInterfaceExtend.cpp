/*
 * Keeps the table of factories and builds the names looked up in it. Whichever operation reaches
 * registry() first fills the table, so lookups and removals alike start from the program's own
 * implementations.
 */
#include "game/sdk/extend/SingletonInterfaceExtend.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/sdk/JavaBridge.h"
#include "game/sdk/SdkImplementations.h"

namespace Qs::Extend {

SingletonInterfaceExtend::Registry& SingletonInterfaceExtend::registry() {
    static Registry table;
    static bool filled = false;
    if (!filled) {
        // Set first: RegisterAll() enters its factories through registry() itself.
        filled = true;
        // Were the flag still false here, each Register() inside would start RegisterAll() again
        // without end.
        SdkImplementations::RegisterAll();
    }
    return table;
}

// An implementation removed here stays out until it is registered again, as the table is filled
// just once. An unknown name is ignored.
void SingletonInterfaceExtend::Unregister(std::string_view fullName) {
    auto& table = registry();
    if (auto it = table.find(fullName); it != table.end())
        table.erase(it);
}

bool SingletonInterfaceExtend::IsRegistered(std::string_view fullName) {
    auto& table = registry();
    return table.find(fullName) != table.end();
}

// Asked afresh on each call, so installing a Java VM affects implementations made afterwards, not
// those a manager already holds.
std::string SingletonInterfaceExtend::PlatformSuffix() {
    return JavaBridge::Installed() ? "Android" : "Pc";
}

std::string SingletonInterfaceExtend::FullName(std::string_view tag) {
    std::string name = "Qs.";
    name += tag;
    name += PlatformSuffix();
    return name;
}

void SingletonInterfaceExtend::logMissing(const engine::Behaviour& single, const std::string& name) {
    engine::logf("SingletonInterfaceExtend: no class {} for {}", name, single.gameObject().name());
}

} // namespace Qs::Extend
