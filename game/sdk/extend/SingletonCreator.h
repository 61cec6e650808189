// Makes the instance of a singleton class through its non-public parameterless constructor,
// then calls OnSingletonInit() on it. A singleton class keeps its constructor private or
// protected and names SingletonCreator a friend:
//
//   class SdkCore : public Qs::Extend::Singleton<SdkCore> {
//       friend class Qs::Extend::SingletonCreator;
//       SdkCore() = default;
//       ...
//   };
//
// A class without such a constructor (none, one with parameters only, or a public one, which
// would let others make a second instance) makes CreateSingleton throw std::logic_error
// "Non-Public Constructor() not found! in " + the class name.
#pragma once

#include "game/sdk/extend/ISingleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Qs::Extend {

class SingletonCreator {
public:
    SingletonCreator() = delete;

    template <typename T>
    [[nodiscard]] static std::unique_ptr<T> CreateSingleton() {
        static_assert(std::is_base_of_v<ISingleton, T>, "a singleton class implements ISingleton");
        // Access is checked here, inside the friend: true for a constructor that only
        // SingletonCreator (and T itself) can reach.
        constexpr bool reachable = requires {
            new T();
        };
        if constexpr (reachable && !std::is_default_constructible_v<T>) {
            std::unique_ptr<T> instance(new T());
            instance->OnSingletonInit();
            return instance;
        } else {
            throw std::logic_error("Non-Public Constructor() not found! in " + TypeName(typeid(T)));
        }
    }

    // The class name without its namespaces ("SdkCore" for Qs::SdkCore); template arguments
    // stay as the compiler writes them.
    [[nodiscard]] static std::string TypeName(const std::type_info& type) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string name = (status == 0 && demangled) ? demangled : type.name();
        std::free(demangled);
        const auto templateStart = name.find('<');
        const auto scopeEnd = name.rfind("::", templateStart);
        if (scopeEnd != std::string::npos)
            name.erase(0, scopeEnd + 2);
        return name;
    }
};

} // namespace Qs::Extend
