/*
 * Maps a design-sized UI tree onto the screen, routes pointer input into it and produces the draw
 * list for the renderer. Scale and offset come from relayout() and are shared by hit testing, drag
 * distances and drawing, so the three agree on where things lie. A press stores the chain of
 * objects under it as weak references; later moves either turn it into a scroll drag, which
 * cancels it for those objects, or leave it to end in release and click. Handlers may destroy
 * objects, so chains are locked into strong references before events go out.
 */
#include "uikit/UiRoot.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "uikit/UiDrawContext.h"
#include "uikit/UiScrollPane.h"

#include <algorithm>

namespace uikit {
namespace {

// A function-local static, so the holder exists whenever it is first asked for, whatever the order
// in which static objects are initialised.
std::unique_ptr<UiRoot>& theRoot() {
    static std::unique_ptr<UiRoot> root;
    return root;
}

engine::StaticState::Registrar gReset{[] { UiRoot::reset(); }};

bool contains(const std::vector<UiObjectPtr>& chain, const UiObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const UiObjectPtr& c) { return c.get() == o; });
}

// Keeps the order and drops objects that are gone; the result holds the rest alive while their
// handlers run.
std::vector<UiObjectPtr> lockAll(const std::vector<std::weak_ptr<UiObject>>& weak) {
    std::vector<UiObjectPtr> out;
    for (const auto& w : weak)
        if (auto s = w.lock())
            out.push_back(std::move(s));
    return out;
}

} // namespace

UiRoot& UiRoot::inst() {
    auto& r = theRoot();
    if (!r)
        r = std::make_unique<UiRoot>();
    return *r;
}

bool UiRoot::exists() {
    return theRoot() != nullptr;
}

void UiRoot::reset() {
    // Taken out first, so that objects disposed now see no root and leave timers alone.
    std::unique_ptr<UiRoot> r = std::move(theRoot());
    // Also ends a nested reset() called while the tree is being disposed, since the holder is
    // already empty by then.
    if (!r)
        return;
    r->view_->dispose();
    r->timers_.clear();
    r->tweens_.clear();
}

UiRoot::UiRoot() : view_(std::make_shared<UiComponent>()) {
    view_->setName("root");
    relayout();
}

// Withdraws the list only if the renderer still holds this very one, so a list set by someone else
// stays in place.
UiRoot::~UiRoot() {
    // The renderer must not keep reading a list that is gone.
    if (engine::Engine::exists() && engine::Engine::get().renderer().uiDrawList() == &drawList_)
        engine::Engine::get().renderer().setUiDrawList(nullptr);
}

void UiRoot::setScreenSize(glm::ivec2 pixels) {
    // At least one pixel a side, so a window of size zero cannot bring the scale to 0.
    pixels = glm::max(pixels, glm::ivec2(1));
    if (pixels == screen_)
        return;
    screen_ = pixels;
    relayout();
}

void UiRoot::setContentScale(glm::vec2 designSize, UiScaleMode mode) {
    design_ = glm::max(designSize, glm::vec2(1.0f));
    mode_ = mode;
    relayout();
}

// With the default 540 x 960 screen and 750 x 1334 design, the ratios are 0.72 and about 0.7196;
// the smaller wins and the root becomes 750.375 x 1334. Letterbox uses the same factor but keeps
// the design size: on a 1000 x 1334 screen the scale is 1 and the offset is (125, 0).
void UiRoot::relayout() {
    const glm::vec2 screen(screen_);
    const glm::vec2 ratio = screen / design_;
    glm::vec2 size = screen;
    offset_ = glm::vec2(0.0f);
    switch (mode_) {
    case UiScaleMode::MatchWidthOrHeight:
        scale_ = std::min(ratio.x, ratio.y);
        break;
    case UiScaleMode::MatchWidth:
        scale_ = ratio.x;
        break;
    case UiScaleMode::MatchHeight:
        scale_ = ratio.y;
        break;
    case UiScaleMode::Letterbox:
        scale_ = std::min(ratio.x, ratio.y);
        break;
    }
    // Written as a negation so that NaN is caught too; scale_ is a divisor here and in
    // screenToUi().
    if (!(scale_ > 0.0f))
        scale_ = 1.0f;
    if (mode_ == UiScaleMode::Letterbox) {
        size = design_;
        offset_ = (screen - design_ * scale_) * 0.5f;
    } else {
        size = screen / scale_;
    }
    view_->setSize(size);
}

// Flips y first, because offset_ is measured from the top left. uiToScreen() is the exact inverse,
// and the two must change together.
glm::vec2 UiRoot::screenToUi(glm::vec2 screen) const {
    const glm::vec2 fromTop(screen.x, float(screen_.y) - screen.y);
    return (fromTop - offset_) / scale_;
}

glm::vec2 UiRoot::uiToScreen(glm::vec2 ui) const {
    const glm::vec2 fromTop = ui * scale_ + offset_;
    return {fromTop.x, float(screen_.y) - fromTop.y};
}

// The same mapping as uiToScreen(). glm stores columns, so m[2] is the translation, and the
// negative y scale does the flip.
glm::mat3 UiRoot::uiToScreenMatrix() const {
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(scale_, 0.0f, 0.0f);
    m[1] = glm::vec3(0.0f, -scale_, 0.0f);
    m[2] = glm::vec3(offset_.x, float(screen_.y) - offset_.y, 1.0f);
    return m;
}

UiObject* UiRoot::hitTest(glm::vec2 screen) const {
    const glm::vec2 ui = screenToUi(screen);
    // Children may reach beyond the root into the bars, so points there are refused before the
    // tree is asked. The right and bottom edges count as outside.
    if (mode_ == UiScaleMode::Letterbox &&
        (ui.x < 0.0f || ui.y < 0.0f || ui.x >= view_->width() || ui.y >= view_->height()))
        return nullptr;
    if (!view_->shown() || !view_->touchable() || !view_->enabled())
        return nullptr;
    return view_->hitTest(ui);
}

// Target first, then its parents up to the root. The strong references keep the whole path alive
// during delivery; a null target gives an empty chain.
std::vector<UiObjectPtr> UiRoot::chainOf(UiObject* target) const {
    std::vector<UiObjectPtr> chain;
    for (UiObject* o = target; o; o = o->parent())
        if (auto s = o->weak_from_this().lock())
            chain.push_back(std::move(s));
    return chain;
}

UiPointerEvent UiRoot::eventAt(glm::vec2 screen, UiObject* target) const {
    UiPointerEvent e;
    e.screen = screen;
    e.position = screenToUi(screen);
    e.target = target;
    return e;
}

// The result is a plain pointer that keeps nothing alive. It stays set during a drag, since
// cancelPress() clears only the chain.
UiObject* UiRoot::touchTarget() const {
    return pressed_ ? pressTarget_.lock().get() : nullptr;
}

UiScrollPane* UiRoot::draggedPane() const {
    if (!dragging_)
        return nullptr;
    auto owner = dragOwner_.lock();
    return owner ? owner->scrollPane() : nullptr;
}

void UiRoot::pointerDown(glm::vec2 screen) {
    if (pressed_)
        pointerUp(lastScreen_); // a second press without a release: end the first
    pressed_ = true;
    dragging_ = false;
    dragOwner_.reset();
    pressScreen_ = screen;
    lastScreen_ = screen;
    hasLastScreen_ = true;
    UiObject* hit = hitTest(screen);
    std::vector<UiObjectPtr> chain = chainOf(hit);
    pressTarget_ = chain.empty() ? std::weak_ptr<UiObject>() : std::weak_ptr<UiObject>(chain.front());
    pressChain_.assign(chain.begin(), chain.end());
    UiPointerEvent e = eventAt(screen, hit);
    // A false result from deliver() stops the event from reaching the ancestors, but they stay in
    // pressChain_ for the release.
    for (auto& o : chain)
        if (!o->deliver(UiObject::PointerPhase::Down, e))
            break;
}

// Emptying the chain is what keeps a later release from sending Up or Click. Cancel goes to the
// whole chain, whatever deliver() returns.
void UiRoot::cancelPress() {
    std::vector<UiObjectPtr> chain = lockAll(pressChain_);
    pressChain_.clear();
    UiPointerEvent e = eventAt(lastScreen_, chain.empty() ? nullptr : chain.front().get());
    for (auto& o : chain)
        o->deliver(UiObject::PointerPhase::Cancel, e);
}

void UiRoot::pointerMove(glm::vec2 screen) {
    lastScreen_ = screen;
    hasLastScreen_ = true;
    if (!pressed_) {
        updateHover(screen);
        return;
    }
    const glm::vec2 ui = screenToUi(screen);
    if (dragging_) {
        if (UiScrollPane* pane = draggedPane())
            pane->dragTo(ui);
        return;
    }
    const glm::vec2 delta = ui - screenToUi(pressScreen_);
    // Runs from the target outwards, so the innermost pane that wants this movement gets the drag.
    for (auto& o : lockAll(pressChain_)) {
        auto* comp = o->as<UiComponent>();
        if (!comp || !comp->scrollPane() || !comp->scrollPane()->wantsDrag(delta))
            continue;
        dragging_ = true;
        dragOwner_ = std::static_pointer_cast<UiComponent>(o);
        cancelPress();
        // Begins at the press point and then jumps to the current one, so the distance moved
        // before the drag was recognised is not lost.
        comp->scrollPane()->beginDrag(screenToUi(pressScreen_));
        comp->scrollPane()->dragTo(ui);
        return;
    }
}

void UiRoot::pointerUp(glm::vec2 screen) {
    if (!pressed_)
        return;
    // Cleared before handlers run, so a nested pointerUp() returns at once.
    pressed_ = false;
    lastScreen_ = screen;
    if (dragging_) {
        dragging_ = false;
        if (UiScrollPane* pane = draggedPane())
            pane->endDrag();
        else if (auto owner = dragOwner_.lock(); owner && owner->scrollPane())
            owner->scrollPane()->endDrag();
        dragOwner_.reset();
        pressChain_.clear();
        return;
    }
    std::vector<UiObjectPtr> chain = lockAll(pressChain_);
    pressChain_.clear();
    // Tested before Up is delivered, because a handler may move or remove what was under the
    // pointer; hitHold keeps the object alive until the click is decided.
    UiObject* hit = hitTest(screen);
    UiObjectPtr hitHold = hit ? hit->weak_from_this().lock() : nullptr;
    UiPointerEvent up = eventAt(screen, chain.empty() ? nullptr : chain.front().get());
    for (auto& o : chain)
        if (!o->deliver(UiObject::PointerPhase::Up, up))
            break;
    if (hit && !hit->isDisposed()) {
        UiPointerEvent click = eventAt(screen, chain.empty() ? nullptr : chain.front().get());
        for (auto& o : chain) {
            // Only pressed objects that contain the release point's object are clicked. Press a
            // button's label and release on its icon: the label is skipped, the button is clicked,
            // and the event's target is still the label.
            if (o->isDisposed() || !hit->isDescendantOf(o.get()))
                continue;
            if (!o->deliver(UiObject::PointerPhase::Click, click))
                break;
        }
    }
    // Hover stands still during a press, so it catches up here.
    updateHover(screen);
}

// Sends events only for the difference between the old and new chains: moving from a label to an
// icon in the same button gives Out to the label and Over to the icon, and nothing to the button.
void UiRoot::updateHover(glm::vec2 screen) {
    std::vector<UiObjectPtr> now = chainOf(hitTest(screen));
    std::vector<UiObjectPtr> before = lockAll(hoverChain_);
    UiPointerEvent e = eventAt(screen, now.empty() ? nullptr : now.front().get());
    for (auto& o : before)
        if (!contains(now, o.get()))
            o->deliver(UiObject::PointerPhase::Out, e);
    for (auto& o : now)
        if (!contains(before, o.get()))
            o->deliver(UiObject::PointerPhase::Over, e);
    hoverChain_.assign(now.begin(), now.end());
}

bool UiRoot::wheel(glm::vec2 screen, float steps) {
    if (pressed_ || steps == 0.0f)
        return false;
    for (auto& o : chainOf(hitTest(screen))) {
        auto* comp = o->as<UiComponent>();
        // The first pane that can scroll ends the search, even if its wheel() returns false.
        if (comp && comp->scrollPane() && comp->scrollPane()->canScroll())
            return comp->scrollPane()->wheel(steps);
    }
    return false;
}

// Press, move, release is the order needed for a tap that begins and ends within one frame; the
// press uses its own position, so a quick swipe can still become a drag.
void UiRoot::processInput(const engine::Input& input) {
    if (input.pointerDown())
        pointerDown(input.pointerDownPosition());
    const glm::vec2 pos = input.pointerPosition();
    if (!hasLastScreen_ || pos != lastScreen_)
        pointerMove(pos);
    if (input.pointerUp())
        pointerUp(pos);
    if (input.wheelSteps() != 0.0f)
        wheel(pos, input.wheelSteps());
}

void UiRoot::update(float unscaledSeconds, float timeScale) {
    timers_.update(unscaledSeconds, timeScale);
    tweens_.update(unscaledSeconds, timeScale);
}

const engine::UiDrawList& UiRoot::buildDrawList() {
    drawList_.clear();
    if (!view_->shown())
        return drawList_;
    UiDrawContext ctx(drawList_, uiToScreenMatrix());
    const bool letterbox = mode_ == UiScaleMode::Letterbox;
    // Cuts off children that reach past the design area; the pop below must match this push.
    if (letterbox)
        ctx.pushClip(glm::vec2(0.0f), view_->size());
    view_->draw(ctx);
    if (letterbox)
        drawList_.popClip();
    return drawList_;
}

// The size comes first so that input is mapped with the current scale, and the list is built last
// so that it shows what input, timers and tweens changed this frame.
void UiRoot::frame(engine::Engine& engine) {
    setScreenSize(engine.renderer().screenSize());
    processInput(engine.input());
    update(float(engine.time().unscaledDeltaTime()), float(engine.time().timeScale()));
    buildDrawList();
    engine.renderer().setUiDrawList(&drawList_);
}

} // namespace uikit
