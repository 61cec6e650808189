#include "game/player/PlayerGoldDiam.h"

#include "game/ui/PictureCopy.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"
#include "engine/util/Random.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerData.h"
#include "game/ui/UiGraphEffect.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"
#include "uikit/UiImage.h"
#include "uikit/UiLoader.h"
#include "uikit/UiObject.h"
#include "uikit/UiTween.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace Tankorb {
namespace {

// A picture like `source` in its place (position, pivot, scale, rotation and alpha too), not in
// any parent yet; null when `source` shows no picture.
std::shared_ptr<uikit::UiObject> goldDiamCopyPicture(uikit::UiObject& source) {
    std::shared_ptr<uikit::UiObject> copy = PictureCopy::Of(source);
    if (!copy)
        return nullptr;
    copy->setPivot(source.pivot().x, source.pivot().y, source.pivotAsAnchor());
    copy->setPosition(source.position());
    copy->setScale(source.scale());
    copy->setRotation(source.rotation());
    copy->setAlpha(source.alpha());
    return copy;
}

// The position to give an object of `size` and `pivot` (see UiObject::setPivot) so that, scaled
// by `scale`, its box is centred on `centre`.
glm::vec2 goldDiamPositionCentredOn(glm::vec2 centre, glm::vec2 size, glm::vec2 pivot, bool asAnchor,
                                    glm::vec2 scale) {
    // The scaled box's centre lies (0.5 - pivot) * size * scale from the pivot point, and the pivot
    // point lies pivot * size from the position unless the position names it.
    glm::vec2 pivotPoint = centre - (glm::vec2(0.5f) - pivot) * size * scale;
    return asAnchor ? pivotPoint : pivotPoint - pivot * size;
}

} // namespace

PlayerGoldDiam::PlayerGoldDiam(uikit::UiObject* o, bool showDiamond, bool showGold)
    : BaseComponent(o), alive_(std::make_shared<PlayerGoldDiam*>(this)) {
    diam = GetChild("diam");
    SetPlayerInfos();
    SetShow(showDiamond, showGold);
}

PlayerGoldDiam::~PlayerGoldDiam() {
    // This level's releases (tweens, copies, the effect) must run while it is still a PlayerGoldDiam.
    if (!hasDispose)
        PlayerGoldDiam::Dispose();
}

uikit::UiObject* PlayerGoldDiam::icon() const {
    return GetChild(diam, "icon");
}

void PlayerGoldDiam::SetPlayerInfos() {
    SetDiamond(PlayerData::me().diamond);
}

void PlayerGoldDiam::SetDiamond(const LargeNum& value) {
    if (diam)
        diam->setText(value.ToShortString());
}

void PlayerGoldDiam::SetGold(const LargeNum& value) {
    (void)value; // gold has no balance and no label
}

void PlayerGoldDiam::SetShow(bool showDiamond, bool showGold) {
    (void)showGold;
    if (diam)
        diam->setVisible(showDiamond);
    SetVisible(showDiamond);
}

// --- the currency effect ---

void PlayerGoldDiam::ShowEffectDiamond(Callback callback) {
    if (hasDispose)
        return;
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_DIAMOND_UP));
    if (uikit::UiObject* target = icon(); target && diam && diam->as<uikit::UiComponent>()) {
        // One graph for every effect of this bar, centred on the icon, above it.
        if (!effectGraph_ || effectGraph_->isDisposed()) {
            auto graph = std::make_shared<uikit::UiGraph>();
            graph->setName("effectCurrencyUp");
            graph->setSize(EFFECT_SIZE, EFFECT_SIZE);
            graph->setTouchable(false);
            diam->as<uikit::UiComponent>()->addChild(graph);
            effectGraph_ = graph;
        }
        if (!effects_)
            effects_ = AddComp(new UiGraphEffect("PlayerGoldDiam_effect"));
        const glm::vec2 centre = target->transformPoint(target->size() * 0.5f, diam);
        effectGraph_->setPosition(centre - glm::vec2(EFFECT_SIZE * 0.5f));
        if (GameCtrl* ctrl = GameCtrl::inst()) {
            std::weak_ptr<PlayerGoldDiam*> alive = alive_;
            ctrl->GetEffectPrefab(std::string(AssetNames::EFFECT_CURRENCY_UP), [alive](TemplatePtr effect) {
                const auto self = alive.lock();
                if (!self || !effect || !engine::Engine::exists())
                    return;
                PlayerGoldDiam& bar = **self;
                auto* graph = bar.effectGraph_ ? bar.effectGraph_->as<uikit::UiGraph>() : nullptr;
                if (graph && bar.effects_)
                    bar.effects_->Show(*graph, *effect);
            });
        }
    }
    if (callback)
        doOnce(EFFECT_TIME, std::move(callback));
}

// --- the flight ---

void PlayerGoldDiam::flyDiamond(uikit::UiObject* objFly, Callback callback) {
    flyDiamond(objFly, icon(), std::move(callback));
}

void PlayerGoldDiam::flyDiamond(uikit::UiObject* objFly, uikit::UiObject* target, Callback callback) {
    if (hasDispose)
        return;
    // The copies of earlier flights that have arrived go now; those still in the air fly on.
    std::erase_if(flyCopies, [](const std::shared_ptr<uikit::UiObject>& c) {
        if (c->visible() && !c->isDisposed())
            return false;
        c->dispose();
        return true;
    });
    uikit::UiComponent* parent = objFly ? objFly->parent() : nullptr;
    if (objFly && target && parent) {
        FlyPlan plan;
        const glm::vec2 sourceSize = objFly->size();
        plan.endScale = {sourceSize.x > 0.0f ? target->width() * target->scaleX() / sourceSize.x : 1.0f,
                         sourceSize.y > 0.0f ? target->height() * target->scaleY() / sourceSize.y : 1.0f};
        // The target's centre in the parent's coordinates: a copy ends centred on it.
        const glm::vec2 targetCentre = target->transformPoint(target->size() * 0.5f, parent);
        plan.endPosition = goldDiamPositionCentredOn(targetCentre, sourceSize, objFly->pivot(),
                                                     objFly->pivotAsAnchor(), plan.endScale);
        plan.referenceDistance = glm::distance(objFly->position(), plan.endPosition) + FLY_REFERENCE_EXTRA;

        engine::Random& random = engine::Engine::get().random();
        for (int k = 0; k < FLY_COPIES; ++k) {
            std::shared_ptr<uikit::UiObject> copy = goldDiamCopyPicture(*objFly);
            if (!copy)
                break;
            parent->addChild(copy);
            flyCopies.push_back(copy);
            const int c = random.range(FLY_SPREAD_MIN, FLY_SPREAD_MAX);
            const int d = random.range(-FLY_SIDEWAYS, FLY_SIDEWAYS);
            const int squares = c * c - d * d;
            const float g = squares < 0 ? 0.0f : std::ceil(std::sqrt(static_cast<float>(squares)));
            const glm::vec2 burst{static_cast<float>(d), k % 2 == 1 ? -g : g};
            auto tween = uikit::UiTween::to(*copy, uikit::UiTween::Property::Position,
                                            copy->position() + burst, FLY_SPREAD_TIME);
            std::weak_ptr<uikit::UiObject> weakCopy = copy;
            tween->setEase(uikit::UiEase::QuadOut).onComplete([this, weakCopy, plan] {
                if (auto c = weakCopy.lock())
                    flyHome(c, plan);
            });
            tweeners.push_back(std::move(tween));
        }
        objFly->setVisible(false);
    } else if (objFly) {
        objFly->setVisible(false);
    }
    // The caller goes on at the planned end of the flight, whatever the copies are doing.
    if (callback)
        flyTimer_ = doOnce(FLY_TIME + FLY_SPREAD_TIME, std::move(callback));
}

void PlayerGoldDiam::flyHome(const std::shared_ptr<uikit::UiObject>& copy, const FlyPlan& plan) {
    if (hasDispose || copy->isDisposed())
        return;
    const float remaining = glm::distance(copy->position(), plan.endPosition);
    const float ratio = plan.referenceDistance > 0.0f ? remaining / plan.referenceDistance : 0.0f;
    // A copy that burst out close to the bar would get a negative time: it arrives at once.
    const float time = std::max(0.0f, FLY_TIME * ((ratio - 1.0f) * 1.5f + 1.0f));
    auto move = uikit::UiTween::to(*copy, uikit::UiTween::Property::Position, plan.endPosition, time);
    move->setEase(uikit::UiEase::QuadIn);
    auto scale = uikit::UiTween::to(*copy, uikit::UiTween::Property::Scale, plan.endScale, time);
    std::weak_ptr<uikit::UiObject> weakCopy = copy;
    scale->setEase(uikit::UiEase::QuadIn).onComplete([this, weakCopy] {
        auto c = weakCopy.lock();
        if (!c)
            return;
        // Arrived: hidden, and dropped when the next flight starts or the bar goes.
        c->setVisible(false);
        GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_FLY_GOLD_OR_DIAMOND));
    });
    tweeners.push_back(std::move(move));
    tweeners.push_back(std::move(scale));
    // Finished tweens are of no more use: keep the list to the running ones.
    std::erase_if(tweeners, [](const auto& t) { return !t->isPlaying(); });
}

void PlayerGoldDiam::killAllTweeners() {
    std::vector<std::shared_ptr<uikit::UiTween>> tweens = std::move(tweeners);
    tweeners.clear();
    for (const auto& t : tweens)
        t->kill();
    std::vector<std::shared_ptr<uikit::UiObject>> copies = std::move(flyCopies);
    flyCopies.clear();
    for (const auto& c : copies)
        c->dispose();
    if (flyTimer_ != 0) {
        clearTimer(flyTimer_);
        flyTimer_ = 0;
    }
}

void PlayerGoldDiam::Dispose() {
    if (hasDispose)
        return;
    alive_.reset();
    killAllTweeners();
    if (effectGraph_) {
        effectGraph_->dispose(); // destroys the effect it holds
        effectGraph_.reset();
    }
    BaseComponent::Dispose(); // effects_ with it
}

} // namespace Tankorb
