// Creates a manager's platform implementation by its full class name ("Qs." + tag + platform
// suffix, e.g. "Qs.ADAndroid", "Qs.ADPc").
//
// C++ has no reflection over the program's classes, so the names live in a registry of
// factories: every implementation's .cpp has a Register() function that enters its factory
// here, and SdkImplementations::RegisterAll() (game/sdk) calls each of them the first time the
// registry is consulted. Explicit calls instead of static registrar objects: the linker drops
// unreferenced object files of a static library, and their registrars with them.
//
// The platform suffix is "Android" when a Java virtual machine is installed in the process
// (JavaBridge::Install, done by the Android start-up) and "Pc" otherwise: this desktop program,
// whose implementations answer from the desktop SDK configuration (DesktopSdk). A name with no
// factory gives a null interface, and the manager then answers like the stubs (false, zero, "").
#pragma once

#include "engine/scene/Behaviour.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Qs::Extend {

class SingletonInterfaceExtend {
public:
    SingletonInterfaceExtend() = delete;

    template <typename V>
    using Factory = std::function<std::unique_ptr<V>()>;

    // Enters (or replaces) the factory of the class `fullName`, which implements V.
    template <typename V>
    static void Register(std::string fullName, Factory<V> factory) {
        registry().insert_or_assign(std::move(fullName), std::any(std::move(factory)));
    }
    static void Unregister(std::string_view fullName);
    [[nodiscard]] static bool IsRegistered(std::string_view fullName);

    // "Android" with a Java VM installed, else "Pc".
    [[nodiscard]] static std::string PlatformSuffix();
    // "Qs." + tag + PlatformSuffix().
    [[nodiscard]] static std::string FullName(std::string_view tag);

    // Makes the implementation of `single` (the manager asking; named in the log line when no
    // class is found) for `tag` on this platform and stores it in `mInterface`: null when no
    // class of that name exists or it does not implement V.
    template <typename V>
    static void AssemblyCreate(const engine::Behaviour& single, std::string_view tag,
                               std::unique_ptr<V>& mInterface) {
        const std::string name = FullName(tag);
        mInterface.reset();
        auto& table = registry();
        auto it = table.find(name);
        if (it != table.end())
            if (const auto* factory = std::any_cast<Factory<V>>(&it->second))
                mInterface = (*factory)();
        if (!mInterface)
            logMissing(single, name);
    }

private:
    using Registry = std::map<std::string, std::any, std::less<>>;
    // The table, filled with the program's implementations on first use. It holds code, not
    // game state, so the reset between tests leaves it as it is.
    static Registry& registry();
    static void logMissing(const engine::Behaviour& single, const std::string& name);
};

} // namespace Qs::Extend
