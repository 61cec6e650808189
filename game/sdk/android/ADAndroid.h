// The Android implementation of advertising.
// Each operation calls one Java method of the running activity through AndroidBridge
// (made on the first call).
#pragma once

#include "game/sdk/ADBase.h"

namespace Qs {

class ADAndroid : public ADBase {
public:
    ADAndroid() = default;

    // Enters "Qs.ADAndroid" in the registry of SingletonInterfaceExtend.
    static void Register();

    void OpenAd(std::string_view adName) override;
    void OpenAd(std::string_view adName, int width, int height, int x, int y) override;
    void CloseAd(std::string_view adName) override;
    [[nodiscard]] bool IsAdReady(std::string_view adName) override;
    [[nodiscard]] bool IsAdBeOpenInLevel(std::string_view adName, int level) override;
};

} // namespace Qs
