/*
 * Turns the enabled flag, the pointer and the selection into one page of the controller "button",
 * which the button's children then follow. The setters and handlePointer change flags, and
 * updateState picks the page afresh from them. Selection runs both ways: setSelected moves the
 * related controller to the tied page, and followController takes the selection back from it.
 * Change listeners hear only of clicks, after the state, the related controller and the sound have
 * been dealt with.
 */
#include "uikit/UiButton.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "uikit/UiController.h"

#include <algorithm>
#include <exception>

namespace uikit {
namespace {

// A function-local static is built on first use, so code that runs during static initialization
// may call this whatever order the files start in.
std::function<void(const std::string&)>& soundPlayer() {
    static std::function<void(const std::string&)> player;
    return player;
}

engine::StaticState::Registrar gReset{[] { soundPlayer() = nullptr; }};

} // namespace

// UiComponent's constructor turns hits on its own box off; without this, a click between the
// children would miss the button.
UiButton::UiButton() {
    setOpaque(true);
}

void UiButton::setSoundPlayer(std::function<void(const std::string& url)> player) {
    soundPlayer() = std::move(player);
}

UiController* UiButton::relatedController() const {
    // The raw pointer is handed out only while the weak reference shows its owner alive; a
    // controller without an owner counts as none.
    auto owner = relatedOwner_.lock();
    return owner && !owner->isDisposed() ? related_ : nullptr;
}

void UiButton::setRelatedController(UiController* controller, int page) {
    related_ = controller;
    relatedPage_ = controller ? page : -1;
    relatedOwner_.reset();
    if (controller && controller->owner())
        relatedOwner_ = controller->owner()->weak_from_this();
    // Takes the selection from the page already showing, without calling the change listeners.
    if (UiController* c = relatedController()) {
        selected_ = c->selectedIndex() == relatedPage_;
        updateState();
    }
}

void UiButton::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    updateState();
    if (selected)
        if (UiController* c = relatedController())
            c->setSelectedIndex(relatedPage_);
}

void UiButton::setEnabled(bool e) {
    UiObject::setEnabled(e);
    updateState();
}

void UiButton::followController(const UiController& controller) {
    UiObject::followController(controller);
    if (&controller == relatedController()) {
        selected_ = controller.selectedIndex() == relatedPage_;
        updateState();
    }
}

ListenerId UiButton::onChanged(std::function<void()> listener) {
    if (!listener)
        return 0;
    changed_.push_back({nextChangedId_, std::move(listener)});
    return nextChangedId_++;
}

bool UiButton::removeChangedListener(ListenerId id) {
    auto it = std::find_if(changed_.begin(), changed_.end(), [id](const Changed& c) { return c.id == id; });
    if (it == changed_.end())
        return false;
    changed_.erase(it);
    return true;
}

void UiButton::fireChanged() {
    for (size_t i = 0; i < changed_.size() && !isDisposed(); ++i) {
        // Copied because a listener may add or remove listeners, which can move or destroy the
        // stored function while it runs.
        auto fn = changed_[i].fn;
        try {
            fn();
        } catch (const std::exception& e) {
            engine::logf("Exception in a change listener of button \"{}\": {}", name(), e.what());
        }
    }
}

std::string UiButton::statePage() const {
    UiController* c = getController("button");
    return c ? c->selectedPage() : std::string();
}

void UiButton::updateState() {
    UiController* c = getController("button");
    if (!c)
        return;
    auto has = [c](std::string_view p) { return c->pageIndex(p) >= 0; };
    // Disabled wins over pressed, pressed over selected, selected over hovered: a selected check
    // button shows "down" while held and "selected" when hovered, provided it has that page.
    std::string_view page = "up";
    if (!enabled() && has("disabled"))
        page = "disabled";
    else if (down_)
        page = "down";
    else if (selected_ && mode_ != UiButtonMode::Common)
        page = has("selected") ? "selected" : "down";
    else if (over_ && has("over"))
        page = "over";
    c->setSelectedPage(page);
}

void UiButton::setDown(bool down) {
    // A second press must stop here, or the shrunken scale would be saved as the one to restore:
    // with an effect of 0.9, scale 1 becomes 0.9 and goes back to 1.
    if (down == down_)
        return;
    down_ = down;
    if (downEffect_ != 1.0f) {
        if (down) {
            scaleBeforeDown_ = scale();
            setScale(scaleBeforeDown_ * downEffect_);
        } else {
            setScale(scaleBeforeDown_);
        }
    }
    updateState();
}

void UiButton::handlePointer(PointerPhase phase, UiPointerEvent& event) {
    (void)event;
    switch (phase) {
    case PointerPhase::Down:
        setDown(true);
        break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
        setDown(false);
        break;
    case PointerPhase::Over:
        over_ = true;
        updateState();
        break;
    case PointerPhase::Out:
        over_ = false;
        updateState();
        break;
    case PointerPhase::Click: {
        bool changed = false;
        if (changeStateOnClick_) {
            if (mode_ == UiButtonMode::Check) {
                setSelected(!selected_);
                changed = true;
            } else if (mode_ == UiButtonMode::Radio && !selected_) {
                setSelected(true);
                changed = true;
            }
        }
        if (UiController* c = relatedController())
            c->setSelectedIndex(relatedPage_);
        if (!sound_.empty() && soundPlayer())
            soundPlayer()(sound_);
        if (changed)
            fireChanged();
        break;
    }
    }
}

} // namespace uikit
