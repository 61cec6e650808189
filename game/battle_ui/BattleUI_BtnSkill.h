// The skill button ("btnSkill"): the energy gauge (image "energy", full at 100, "dark" while it is
// not), the run's skill (controller "skill": 1 for the robot; the hole turns with transition
// "turn"), and the offer of a free skill for a rewarded video ("play" and "freeSkill", placement
// "dj_mfzs") while the gauge is not full. A tap with a full gauge arms the skill; with too little
// energy it shows the tip "needMoreEnergy". Every cleared chapter adds its "ENERGY_GET" (at most
// DataConfig::ENERGY_MAX_ONCE at once); the energy is stored without an upper bound.
//
// The energy lives in the engine's preferences under BattleUI::SKILL_ENERGY_KEY (a bare key);
// those are held in memory, so reading the key is the cache and writers outside the HUD (the
// command line's robot run) are seen at once.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class AD_VideoButtion;

class BattleUI_BtnSkill : public BaseComponent {
public:
    static constexpr int ENERGY_FULL = 100;
    // Seconds the "needMoreEnergy" tip stays.
    static constexpr float TIP_SECONDS = 0.5f;

    explicit BattleUI_BtnSkill(uikit::UiObject* obj);

    [[nodiscard]] static int Energy();
    static void SetEnergy(int value);

    // The tap.
    void onClick();
    // Fills the gauge for the tutorial's skill step and ends a skill in use.
    void SetEnergyFullForGuide();
    // Redraws the gauge from the stored energy (and the video offer with it).
    void refreshGauge();

    [[nodiscard]] float gauge() const { return gauge_; }
    [[nodiscard]] bool isVideoOfferShown() const { return offerShown_; }

    void Dispose() override;

    AD_VideoButtion* btnVideo = nullptr;
    bool videoReady = false;

private:
    void showVideoOffer(bool show);
    void refreshVisible();
    void useSkill(bool isAd);
    void onEnergyGet(const std::any& n);
    void onShooted();
    void onVideoReady(bool ready);
    void onVideoFinished(bool watched);

    float gauge_ = -1.0f; // the fill shown; below 0 before the first refresh
    bool offerShown_ = false;
    uint64_t clickListener_ = 0;
};

} // namespace Tankorb
