// The Android implementation of analytics.
// Each operation calls one Java method of the running activity through AndroidBridge
// (made on the first call).
#pragma once

#include "game/sdk/TjBase.h"

namespace Qs {

class TjAndroid : public TjBase {
public:
    TjAndroid() = default;

    // Enters "Qs.TjAndroid" in the registry of SingletonInterfaceExtend.
    static void Register();

    void TJCustomEvent(std::string_view eventId) override;
    void TJCustomEvent(std::string_view eventId, std::string_view label) override;
    void TJCustomEvent(std::string_view eventId, const JavaStringMap& values) override;
    void StartLevel(std::string_view level) override;
    void FinishLevel(std::string_view level, std::string_view score) override;
    void FailLevel(std::string_view level, std::string_view score) override;
};

} // namespace Qs
