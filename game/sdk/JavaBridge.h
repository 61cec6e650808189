// The Java virtual machine of an Android process, as the SDK bridge needs it: the objects held in
// static fields of Java classes. The Android start-up installs its JNI implementation; while one
// is installed the managers make their "Android" implementations (SingletonInterfaceExtend).
// On the desktop none is installed. Tests install a recording one.
#pragma once

#include "game/sdk/JavaObject.h"

#include <memory>
#include <string_view>

namespace Qs {

class JavaBridge {
public:
    virtual ~JavaBridge();
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    // The object in the static field `fieldName` of the class `className` (a dotted Java name),
    // or null when the field holds none.
    [[nodiscard]] virtual std::shared_ptr<JavaObject> getStaticObjectField(std::string_view className,
                                                                           std::string_view fieldName) = 0;

    // Installs the process's Java VM (null: none). Shared: the bridge keeps it while installed.
    // Install before the first manager is made; managers made earlier keep their implementation.
    static void Install(std::shared_ptr<JavaBridge> vm);
    // The installed VM, or null. Not owned by the caller.
    [[nodiscard]] static JavaBridge* Installed();

protected:
    JavaBridge() = default;
};

} // namespace Qs
