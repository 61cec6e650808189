// The platform side of advertising (ADManager): open, close and readiness of ad placements.
// The base methods do nothing and answer false, zero or "" (the stub answers); the Android
// implementation calls the SDK's Java methods, the desktop one answers from DesktopSdk.
#pragma once

#include <string>
#include <string_view>

namespace Qs {

class ADBase {
public:
    virtual ~ADBase();
    ADBase(const ADBase&) = delete;
    ADBase& operator=(const ADBase&) = delete;

    // Opens a placement; a rewarded video answers with the message "VideoCallBack".
    virtual void OpenAd(std::string_view adName);
    // Opens a native ad in a rectangle of screen pixels.
    virtual void OpenAd(std::string_view adName, int width, int height, int x, int y);
    virtual void CloseAd(std::string_view adName);
    [[nodiscard]] virtual bool IsAdReady(std::string_view adName);
    [[nodiscard]] virtual bool IsAdBeOpenInLevel(std::string_view adName, int level);

protected:
    ADBase() = default;
};

} // namespace Qs
