#include "game/ui/BaseWindow.h"

#include "engine/core/StaticState.h"
#include "uikit/UiComponent.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTween.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace Tankorb {
namespace {

// The registry of windows: `open` owns the windows made and not disposed yet; `alive` knows every
// window not yet deleted. Never destroyed at exit (see BaseComponent's release list).
struct Registry {
    std::vector<std::unique_ptr<BaseWindow>> open;
    std::unordered_set<const BaseWindow*> alive;
};

Registry& registry() {
    static auto* r = new Registry();
    return *r;
}

engine::StaticState::Registrar resetWindows{[] {
    BaseWindow::DisposeAll();
    BaseWindow::eventNameOnOpen.clear();
}};

} // namespace

BaseWindow::BaseWindow() {
    registry().open.emplace_back(this);
    registry().alive.insert(this);
}

BaseWindow::~BaseWindow() {
    stopTween();
    Registry& r = registry();
    r.alive.erase(this);
    // Deleted while still registered as open (DisposeAll's clean-up): the registry lets go of it
    // without deleting it a second time.
    auto it = std::find_if(r.open.begin(), r.open.end(), [this](const auto& w) { return w.get() == this; });
    if (it != r.open.end()) {
        (void)it->release();
        r.open.erase(it);
    }
}

// --- creation ---

void BaseWindow::createUI(std::string_view packgeName, std::string_view uiName, Callback callback,
                          bool isModal_, bool showOpenAnimation_, bool showCloseAnimation_,
                          Callback callbackOpenAnimShowed_, Callback callbackCloseAnimShowed_, bool isTop,
                          bool isTopTop) {
    callbackUICreated = std::move(callback);
    isModal = isModal_;
    showOpenAnimation = showOpenAnimation_;
    showCloseAnimation = showCloseAnimation_;
    callbackOpenAnimShowed = std::move(callbackOpenAnimShowed_);
    callbackCloseAnimShowed = std::move(callbackCloseAnimShowed_);
    const char* layer = isTopTop ? LayerManager::TopTop : (isTop ? LayerManager::Top : LayerManager::Window);
    createUIAsync(packgeName, uiName, Callback([this] { onWindowCreated(); }), false, layer, true);
}

void BaseWindow::createUI_Top(std::string_view packgeName, std::string_view uiName, Callback callback,
                              bool isModal_, bool showOpenAnimation_, bool showCloseAnimation_,
                              Callback callbackOpenAnimShowed_, Callback callbackCloseAnimShowed_) {
    createUI(packgeName, uiName, std::move(callback), isModal_, showOpenAnimation_, showCloseAnimation_,
             std::move(callbackOpenAnimShowed_), std::move(callbackCloseAnimShowed_), true, false);
}

void BaseWindow::createUI_TopTop(std::string_view packgeName, std::string_view uiName, Callback callback,
                                 bool isModal_, bool showOpenAnimation_, bool showCloseAnimation_,
                                 Callback callbackOpenAnimShowed_, Callback callbackCloseAnimShowed_) {
    createUI(packgeName, uiName, std::move(callback), isModal_, showOpenAnimation_, showCloseAnimation_,
             std::move(callbackOpenAnimShowed_), std::move(callbackCloseAnimShowed_), false, true);
}

void BaseWindow::onWindowCreated() {
    auto* body = mainView ? GetChild(mainView, "win") : nullptr;
    win = body ? body->as<uikit::UiComponent>() : nullptr;
    set_view(win);
    mask = mainView ? GetChild(mainView, "mask") : nullptr;
    if (mask && !isModal)
        mask->setVisible(false);
    if (!eventNameOnOpen.empty())
        DispatchEvent(eventNameOnOpen, this);
    // A listener or the creation callback may close the window at once.
    if (hasDispose)
        return;
    if (callbackUICreated)
        callbackUICreated();
    // A window the callback closed (with its closing animation running) is not opened again.
    if (hasDispose || isClosing)
        return;
    if (showOpenAnimation)
        OnShown();
}

// --- animations ---

void BaseWindow::OnShown() {
    if (!win || hasDispose)
        return;
    stopTween();
    win->setPivot(0.5f, 0.5f);
    win->setScale(0.0f, 0.0f);
    playOpenStep(0);
}

void BaseWindow::playOpenStep(size_t step) {
    if (step >= scales.size()) {
        tweenerAnim.reset();
        if (callbackOpenAnimShowed)
            callbackOpenAnimShowed();
        return;
    }
    tweenerAnim = uikit::UiTween::to(*win, uikit::UiTween::Property::Scale, scales[step], durations[step]);
    tweenerAnim->setEase(uikit::UiEase::Linear).onComplete([this, step] { playOpenStep(step + 1); });
}

void BaseWindow::OnHide(Callback callback) {
    if (!win || hasDispose)
        return;
    stopTween();
    win->setPivot(0.5f, 0.5f);
    // The tween library's default easing.
    tweenerAnim = uikit::UiTween::to(*win, uikit::UiTween::Property::Scale, {0.0f, 0.0f}, 0.2f);
    tweenerAnim->onComplete([this, callback = std::move(callback)] {
        tweenerAnim.reset();
        if (callback)
            callback();
    });
}

void BaseWindow::stopTween() {
    if (auto tween = std::move(tweenerAnim))
        tween->kill();
}

// --- closing ---

void BaseWindow::Close() {
    if (isClosing)
        return;
    isClosing = true;
    // Without a body there is nothing to animate: the window goes at once (and no closing
    // callback runs), instead of staying on screen with its shade.
    if (!showCloseAnimation || !win || hasDispose) {
        Dispose();
        return;
    }
    OnHide([this] {
        if (callbackCloseAnimShowed)
            callbackCloseAnimShowed();
        Dispose();
    });
}

void BaseWindow::CloseImmediate() {
    showOpenAnimation = false;
    showCloseAnimation = false;
    isClosing = true;
    Dispose();
}

void BaseWindow::Dispose() {
    stopTween();
    BaseSprite::Dispose();
    win = nullptr;
    mask = nullptr;
    Registry& r = registry();
    auto it = std::find_if(r.open.begin(), r.open.end(), [this](const auto& w) { return w.get() == this; });
    if (it != r.open.end()) {
        std::unique_ptr<BaseWindow> self = std::move(*it);
        r.open.erase(it);
        DeleteLater(std::move(self));
    }
}

// --- registry ---

size_t BaseWindow::OpenCount() {
    return registry().open.size();
}

bool BaseWindow::IsAlive(const BaseWindow* w) {
    return w != nullptr && registry().alive.count(w) > 0;
}

void BaseWindow::DisposeAll() {
    // Disposing a window may open another (a chain of windows): go on until none is left, with
    // a bound against a window that always opens a new one.
    for (int pass = 0; pass < 100 && !registry().open.empty(); ++pass) {
        std::vector<BaseWindow*> windows;
        for (const auto& w : registry().open)
            windows.push_back(w.get());
        for (BaseWindow* w : windows)
            if (IsAlive(w))
                w->Dispose();
    }
    // Taken out first: a window's destructor looks for itself in the list.
    std::vector<std::unique_ptr<BaseWindow>> rest = std::move(registry().open);
    registry().open.clear();
    rest.clear();
    ReleaseDisposed();
}

} // namespace Tankorb
