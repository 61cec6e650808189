// The platform side of analytics (TjManager), called straight from TJUtils.
// The base methods do nothing and answer false, zero or "" (the stub answers); the Android
// implementation calls the SDK's Java methods, the desktop one answers from DesktopSdk.
#pragma once

#include "game/sdk/JavaObject.h"

#include <string>
#include <string_view>

namespace Qs {

class TjBase {
public:
    virtual ~TjBase();
    TjBase(const TjBase&) = delete;
    TjBase& operator=(const TjBase&) = delete;

    virtual void TJCustomEvent(std::string_view eventId);
    virtual void TJCustomEvent(std::string_view eventId, std::string_view label);
    virtual void TJCustomEvent(std::string_view eventId, const JavaStringMap& values);
    virtual void StartLevel(std::string_view level);
    virtual void FinishLevel(std::string_view level, std::string_view score);
    virtual void FailLevel(std::string_view level, std::string_view score);

protected:
    TjBase() = default;
};

} // namespace Qs
