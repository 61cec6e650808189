#include "game/battle_ui/BattleResultModeTiaoZhanWin.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "uikit/UiGraph.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Tankorb {
namespace {
// Where the effect copy stands in front of the graph's texture camera: about one scene unit then
// fills the graph's height (engine/render/GlRenderTargets.h).
constexpr glm::vec3 kTiaoZhanEffectPlacement{0.0f, 0.0f, 3.7f};
} // namespace

uint64_t BattleResultModeTiaoZhanWin::AwardOf(int chapterScore, int tankAward) {
    const bool passed = chapterScore >= PlayerModeTiaoZhan::CHAPTER_COUNT;
    // Single precision, as the reward has always been computed; the rate of a lost run (0.6f)
    // lies a little above 0.6, so exact products are not cut one below.
    const float rate = passed ? 1.0f : PlayerModeTiaoZhan::FAIL_AWARD_RATE;
    const float share =
        static_cast<float>(std::max(chapterScore, 1)) / static_cast<float>(PlayerModeTiaoZhan::CHAPTER_COUNT);
    const float award = rate * share * (8.0f * static_cast<float>(std::max(tankAward, 0)));
    return static_cast<uint64_t>(award);
}

BattleResultModeTiaoZhanWin::BattleResultModeTiaoZhanWin(int chapterScore) : chapterScore(chapterScore) {
    createUI(
        "Tankorb", "BattleResultModeTiaoZhanWinUI", [this] { onUIComplete(); }, true, true, true);
}

void BattleResultModeTiaoZhanWin::onUIComplete() {
    PlayerModeTiaoZhan::inst().DoTiaoZhanEnd(chapterScore);
    finished = chapterScore >= PlayerModeTiaoZhan::CHAPTER_COUNT;
    BattleCtrl::modePassed = finished;
    if (finished)
        showFinishedEffect();

    SetText("score", std::to_string(chapterScore) + "/" + std::to_string(PlayerModeTiaoZhan::CHAPTER_COUNT));
    SetController("succ", finished ? 1 : 0);
    SetController("state", 0);
    SetController("ad", 0);

    awardDiamonds = AwardOf(chapterScore, TankAwardInUse());
    SetController("awardType", awardDiamonds == 0 ? 1 : 0);
    // Built before the award is added: the bar shows the old balance until the diamonds land.
    goldDiam = AddComp(new PlayerGoldDiam(GetChild("gold_diam"), true));

    if (awardDiamonds > 0) {
        btnPlay = AddComp(new AD_VideoButtion(
            GetChild("btnPlay"), std::string(AdNames::VIDEO_TZ_DOUBLE),
            [this](bool watched) { onAdPlayed(watched); },
            [this](bool ready) { SetController("ad", ready ? 1 : 0); }));
        btnPlay->SetTitle(TimesText(awardDiamonds * 2));
        btnPlay->AutoRefresh();
        SetText("diam", TimesText(awardDiamonds));
        PlayerData::me().AddDiamond(awardDiamonds);
    } else if (uikit::UiObject* play = GetChild("btnPlay")) {
        play->setVisible(false); // nothing to double
    }

    AddPlaque(finished ? AdNames::PLAQUE_TZ_SUCC : AdNames::PLAQUE_TZ_FAIL, true);

    OnClick("btnBack", [this] {
        if (StartOnce())
            BackToMainScene();
    });
    OnClick("btnGet", [this] { onClickGet(); });
}

void BattleResultModeTiaoZhanWin::onClickGet() {
    if (!StartOnce())
        return;
    CloseAds();
    SetController("state", 1);
    flyDiamonds();
}

void BattleResultModeTiaoZhanWin::onAdPlayed(bool watched) {
    if (!watched || !StartOnce())
        return;
    CloseAds();
    SetController("state", 1);
    PlayerData::me().AddDiamond(awardDiamonds);
    flyDiamonds();
}

void BattleResultModeTiaoZhanWin::flyDiamonds() {
    uikit::UiObject* fly = GetChild("flyDiam");
    if (awardDiamonds == 0 || !goldDiam || !goldDiam->obj || !fly) {
        BackToMainScene();
        return;
    }
    // The bar's timers and tweens stop with the window, so these calls never outlive it.
    goldDiam->flyDiamond(fly, [this] {
        goldDiam->SetPlayerInfos();
        goldDiam->ShowEffectDiamond([this] { BackToMainScene(); });
    });
}

void BattleResultModeTiaoZhanWin::showFinishedEffect() {
    GameCtrl* ctrl = GameCtrl::inst();
    if (!ctrl)
        return;
    const std::weak_ptr<uikit::UiObject> graphObject =
        GetChild("effect") ? GetChild("effect")->weak_from_this() : std::weak_ptr<uikit::UiObject>();
    ctrl->GetEffectPrefab(
        std::string(AssetNames::EFFECT_CONGRATULATION), [this, graphObject](TemplatePtr effect) {
            // The load may answer on a later frame, after the window went with its graph.
            const auto held = graphObject.lock();
            auto* graph = held ? held->as<uikit::UiGraph>() : nullptr;
            if (!graph || !effect || hasDispose || !engine::Engine::exists())
                return;
            engine::Scene& scene = engine::Engine::get().scene();
            if (!effectHolder_) {
                engine::GameObject& holder = scene.createObject("BattleResultModeTiaoZhanWin_effect");
                holder.setActive(false);
                effectHolder_ = holder.handle();
            }
            engine::GameObject& copy = scene.instantiate(*effect, effectHolder_.get());
            graph->setHeldObject(&copy, true);
            graph->setHeldPlacement(kTiaoZhanEffectPlacement, glm::vec3(1.0f));
        });
}

void BattleResultModeTiaoZhanWin::Dispose() {
    if (hasDispose)
        return;
    if (engine::GameObject* holder = effectHolder_.get(); holder && engine::Engine::exists())
        engine::Engine::get().scene().destroy(*holder);
    effectHolder_.reset();
    BattleResultWin::Dispose();
}

} // namespace Tankorb
