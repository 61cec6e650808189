// The desktop implementation of advertising: a placement is ready when the file lists it (or
// "adsReadyAll"); opening one answers "VideoCallBack" with "videoWatched" after "videoDelay"
// seconds of real time (real time: a battle paused behind the video still gets its result).
// Every opened placement answers, as only the manager knows which ones are videos; a result for
// an ad without a pending callback only gives the muted sounds back.
#pragma once

#include "game/sdk/ADBase.h"

namespace Qs {

class ADPc : public ADBase {
public:
    ADPc() = default;

    // Enters "Qs.ADPc" in the registry of SingletonInterfaceExtend.
    static void Register();

    void OpenAd(std::string_view adName) override;
    [[nodiscard]] bool IsAdReady(std::string_view adName) override;
    [[nodiscard]] bool IsAdBeOpenInLevel(std::string_view adName, int level) override;
};

} // namespace Qs
