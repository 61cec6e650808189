#include "game/tutorial/GuideBaseUI.h"

#include "engine/core/StaticState.h"
#include "game/events/GameEvents.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiImage.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Tankorb {
namespace {
// The open overlay; it stays here until it hides, then goes to BaseComponent::DeleteLater.
// Never destroyed at exit: an overlay's destructor reaches the UI root and the event bus, which
// may be gone by then (a game closed while a step shows); StaticState resets it.
std::unique_ptr<GuideBaseUI>& openGuideBaseUI() {
    static auto* open = new std::unique_ptr<GuideBaseUI>();
    return *open;
}
engine::StaticState::Registrar resetGuideBaseUI{[] { openGuideBaseUI().reset(); }};

// How far the bright frame stands out of the hole, UI units.
constexpr float kGuideFrameOutset = 8.0f;
// Where the hole goes when there is no marked area: this far up and left of the screen.
constexpr float kGuideNoHole = 1000.0f;
} // namespace

GuideBaseUI::~GuideBaseUI() {
    if (!hasDispose)
        GuideBaseUI::Dispose();
}

GuideBaseUI* GuideBaseUI::current() {
    return openGuideBaseUI() && !openGuideBaseUI()->hasDispose ? openGuideBaseUI().get() : nullptr;
}

void GuideBaseUI::keep(std::unique_ptr<GuideBaseUI> overlay) {
    if (!overlay || overlay->hasDispose) {
        // It ended before it opened (it had nothing to show): the open overlay stays.
        if (overlay)
            BaseComponent::DeleteLater(std::move(overlay));
        return;
    }
    if (GuideBaseUI* open = current())
        open->hide({});
    if (openGuideBaseUI()) // an overlay disposed some other way
        BaseComponent::DeleteLater(std::move(openGuideBaseUI()));
    openGuideBaseUI() = std::move(overlay);
}

void GuideBaseUI::createOverlay(std::string_view componentName) {
    createUIAsync("Tankorb", componentName, [this] { onUIComlete(); }, false, LayerManager::Guide, true);
}

void GuideBaseUI::onUIComlete() {
    if (hasDispose)
        return;
    op = GetChild("op");
    tip = createTip();
    if (tip)
        AddComp(tip);
    AddEventListener(GameEvents::GUIDE_DONE,
                     EventListener::Bind(this, "GuideBaseUI.hide", [this](const std::any& sender) { hide(sender); }));
    Refresh();
    // Targets move: buttons fly in, windows open with a scale, the screen is resized.
    doFrame([this] { Refresh(); });
}

void GuideBaseUI::Refresh() {
    if (hasDispose)
        return;
    place();
    if (refreshTip)
        refreshTip();
}

void GuideBaseUI::place() {
    if (hasDispose)
        return;
    placeMarkedArea();
    layoutShade();
}

void GuideBaseUI::placeMarkedArea() {
    if (target)
        placeOver(op, target(), targetMargin);
}

void GuideBaseUI::placeOver(uikit::UiObject* area, const uikit::UiObject* target, float margin) {
    if (!area || !target)
        return;
    // The size as it shows: the target's scale (and its parents') included.
    const glm::vec2 from = target->localToGlobal({0.0f, 0.0f});
    const glm::vec2 to = target->localToGlobal(target->size());
    placeOver(area, Area{glm::min(from, to), glm::abs(to - from)}, margin);
}

void GuideBaseUI::placeOver(uikit::UiObject* area, const Area& global, float margin) {
    if (!area)
        return;
    const uikit::UiObject* parent = area->parent();
    const glm::vec2 from = parent ? parent->globalToLocal(global.position) : global.position;
    const glm::vec2 to = parent ? parent->globalToLocal(global.position + global.size) : global.position + global.size;
    area->setPosition(glm::min(from, to) - glm::vec2(margin));
    area->setSize(glm::abs(to - from) + glm::vec2(2.0f * margin));
}

void GuideBaseUI::layoutShade() {
    if (!comp)
        return;
    const glm::vec2 screen = comp->size();
    // The hole, kept on the screen; without a marked area it lies off the screen.
    glm::vec2 lo(-kGuideNoHole), hi(-kGuideNoHole);
    const bool hole = op && op->visible();
    if (hole) {
        lo = glm::clamp(op->position(), glm::vec2(0.0f), screen);
        hi = glm::clamp(op->position() + op->size(), lo, screen);
    }
    // The picture: a clear rounded box with a border wide enough to cover the screen round it,
    // so the darkness is one piece with no seams; its inner edge is the hole's edge.
    if (auto* shade = GetChild("shade") ? GetChild("shade")->as<uikit::UiImage>() : nullptr) {
        const float border = shade->shape() ? shade->shape()->borderWidth : 0.0f;
        shade->setPosition(lo - glm::vec2(border));
        shade->setSize(hi - lo + glm::vec2(2.0f * border));
    }
    // The strips that take the taps round the hole (all of the screen without one).
    if (!hole)
        lo = hi = glm::vec2(0.0f, screen.y);
    const std::array<std::pair<const char*, glm::vec4>, 4> strips{{
        {"shadeT", {0.0f, 0.0f, screen.x, lo.y}},
        {"shadeB", {0.0f, hi.y, screen.x, screen.y - hi.y}},
        {"shadeL", {0.0f, lo.y, lo.x, hi.y - lo.y}},
        {"shadeR", {hi.x, lo.y, screen.x - hi.x, hi.y - lo.y}},
    }};
    for (const auto& [name, box] : strips)
        if (uikit::UiObject* strip = GetChild(name)) {
            strip->setPosition(box.x, box.y);
            strip->setSize(box.z, box.w);
        }
    if (uikit::UiObject* frame = GetChild("frame")) {
        frame->setVisible(hole);
        frame->setPosition(lo - glm::vec2(kGuideFrameOutset));
        frame->setSize(hi - lo + glm::vec2(2.0f * kGuideFrameOutset));
    }
}

void GuideBaseUI::hide(const std::any& sender) {
    (void)sender;
    if (hasDispose)
        return;
    if (tip)
        tip->Dispose();
    Dispose();
}

void GuideBaseUI::Dispose() {
    if (hasDispose)
        return;
    refreshTip = nullptr;
    BaseSprite::Dispose();
    tip = nullptr;
    op = nullptr;
    if (openGuideBaseUI().get() == this)
        BaseComponent::DeleteLater(std::move(openGuideBaseUI()));
}

} // namespace Tankorb
