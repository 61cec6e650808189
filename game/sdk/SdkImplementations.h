// The list of the program's platform implementations (Android and desktop, one per manager),
// entered into the registry of SingletonInterfaceExtend the first time it is consulted. A new
// implementation adds its Register() call here; see SingletonInterfaceExtend.h for why the
// registration is explicit.
#pragma once

namespace Qs {

class SdkImplementations {
public:
    SdkImplementations() = delete;
    // Idempotent: registering again replaces each factory with the same one.
    static void RegisterAll();
};

} // namespace Qs
