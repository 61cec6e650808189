/*
 * Flies a picture from the reward to the bottle counter, then shows a burst there and disposes
 * itself. The constructor places the copy on the top layer and starts one tween for each axis; the
 * end of the vertical one calls onLand, which hides the copy, adds the burst graph beside the
 * counter's icon and sets the timer for Dispose. The copy and the graph hang under parents outside
 * this component, so Dispose has to remove them itself.
 */
#include "game/menus/LabTaskGetAwardAnim.h"

#include "game/ui/PictureCopy.h"

#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/menus/LabGraphModel.h"
#include "game/menus/LabTaskAwardInfo.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"
#include "uikit/UiImage.h"
#include "uikit/UiLoader.h"
#include "uikit/UiObject.h"
#include "uikit/UiTween.h"

#include <string>

namespace Tankorb {
namespace {

// The centre of `o` in global UI coordinates.
glm::vec2 labAwardCentre(const uikit::UiObject& o) {
    // Both corners are converted before averaging, so scaling on the way up is included: corners
    // (100, 40) and (180, 120) give (140, 80).
    return (o.localToGlobal({0.0f, 0.0f}) + o.localToGlobal(o.size())) * 0.5f;
}

} // namespace

LabTaskGetAwardAnim::LabTaskGetAwardAnim(uikit::UiObject* labBottle, const LabTaskAwardInfo& info) {
    uikit::UiObject* icon = labBottle ? GetChild(labBottle, "icon") : nullptr;
    uikit::UiComponent* layer = LayerManager::getInst().getLayer(LayerManager::Top);
    // With an end of the flight missing no tween starts, so onLand never comes and the component
    // idles until its owner disposes it.
    if (!icon || !info.bottle || !layer)
        return;
    counterIcon_ = icon->shared_from_this();
    copy = PictureCopy::Of(*icon);
    if (!copy)
        return;
    layer->addChild(copy);
    // Positions in the layer, which covers the root.
    const glm::vec2 start = layer->globalToLocal(labAwardCentre(*info.bottle)) - copy->size() * 0.5f;
    // Positions are top-left corners. The start is the reward's centre less half the copy, so
    // centre (140, 80) and a 40 by 40 copy give (120, 60); the end is the icon's own corner, as
    // the copy has its size.
    const glm::vec2 end = layer->globalToLocal(icon->localToGlobal({0.0f, 0.0f}));
    copy->setPosition(start);

    std::weak_ptr<uikit::UiObject> flying = copy;
    // Two tweens, because each axis has its own ease. Each carries a single number, which is why
    // the vertical one also reads value().x.
    tx = uikit::UiTween::value(start.x, end.x, duration);
    tx->setEase(uikit::UiEase::BackIn).onUpdate([flying](uikit::UiTween& t) {
        if (const auto o = flying.lock())
            o->setX(t.value().x);
    });
    ty = uikit::UiTween::value(start.y, end.y, duration);
    ty->setEase(uikit::UiEase::Linear)
        .onUpdate([flying](uikit::UiTween& t) {
            if (const auto o = flying.lock())
                o->setY(t.value().x);
        })
        .onComplete([this] { onLand(); });
}

LabTaskGetAwardAnim::~LabTaskGetAwardAnim() {
    if (!hasDispose)
        LabTaskGetAwardAnim::Dispose();
}

void LabTaskGetAwardAnim::onLand() {
    if (hasDispose || landed_)
        return;
    landed_ = true;
    if (copy)
        copy->setVisible(false);
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_DIAMOND_UP));
    const auto icon = counterIcon_.lock();
    // The counter may have gone during the flight; then the sound still plays, but no burst is
    // made.
    uikit::UiComponent* parent = icon ? icon->parent() : nullptr;
    if (parent && !icon->isDisposed()) {
        auto graph = std::make_shared<uikit::UiGraph>();
        graph->setName("effectBottleUp");
        graph->setSize(EFFECT_SIZE, EFFECT_SIZE);
        graph->setTouchable(false);
        parent->addChild(graph);
        // Centres the graph on the icon within their common parent: an icon at (20, 10) sized 40
        // by 40 has its centre at (40, 30), so the 200-unit graph goes to (-60, -70).
        graph->setPosition(icon->position() + icon->size() * 0.5f - glm::vec2(EFFECT_SIZE * 0.5f));
        effectGraph = graph;
        effects_ = AddComp(new LabGraphModel("LabTaskGetAwardAnim_effect"));
        effects_->Show(graph.get(), LabGraphModel::Source::General,
                       std::string(AssetNames::EFFECT_CURRENCY_UP), {0.0f, 0.0f}, EFFECT_SCALE);
    }
    doOnce(EFFECT_SECONDS, [this] { Dispose(); });
}

void LabTaskGetAwardAnim::Dispose() {
    if (hasDispose)
        return;
    // The landing callback holds a plain pointer to this component, so the tweens must be stopped
    // before it goes.
    if (tx)
        tx->kill();
    if (ty)
        ty->kill();
    BaseComponent::Dispose();
    if (copy)
        copy->dispose();
    if (effectGraph)
        effectGraph->dispose();
    copy.reset();
    effectGraph.reset();
}

} // namespace Tankorb
