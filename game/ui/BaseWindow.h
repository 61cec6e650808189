// The base of every window: a sprite made from a package component (usually the class name plus
// "UI") that holds a body "win" and, for a shaded window, a full-size shade "mask". After creation
// the window's view is "win" (so GetChild works inside the body), the shade is hidden unless the
// window is modal, eventNameOnOpen is dispatched with the window as sender, the creation callback
// runs and the opening animation plays (scale 0 -> 1.2 -> 1 -> 1.1 -> 1 in 0.2, 0.07, 0.05 and
// 0.05 s). Close() plays the closing animation (scale to 0 in 0.2 s) and disposes the window.
//
// Ownership: windows are heap objects made with `new` (`new SettingWin();`, or a static Show()).
// The constructor hands the window to the registry of open windows, which owns it; Dispose() does
// not delete it at once (a click handler of the window may still be running): the registry hands
// it to BaseComponent::ReleaseDisposed(), which the UI frame driver runs at the end of every
// frame. So nobody deletes a window, and a window is never kept in a unique_ptr or on the stack.
// Keep a raw pointer to a window only with IsAlive() to check it. A window given to a component's AddComp is
// disposed with that component, and still deleted by the registry.
#pragma once

#include "game/ui/BaseSprite.h"

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {
class UiTween;
}

namespace Tankorb {

class BaseWindow : public BaseSprite {
public:
    // The event dispatched (sender: the window, as BaseWindow*) when a window opens; empty means
    // none. Start-up sets "WINDOW_OPENED".
    static inline std::string eventNameOnOpen;

    // Registers the window with the registry of open windows, which owns it from here on.
    BaseWindow();
    ~BaseWindow() override;

    // Stores the settings and creates the window on "TopTop" if isTopTop, else "Top" if isTop,
    // else "Window". The callback runs when the window exists (before its opening animation).
    void createUI(std::string_view packgeName, std::string_view uiName, Callback callback = {},
                  bool isModal = true, bool showOpenAnimation = true, bool showCloseAnimation = true,
                  Callback callbackOpenAnimShowed = {}, Callback callbackCloseAnimShowed = {},
                  bool isTop = false, bool isTopTop = false);
    // The same on the layer "Top" / "TopTop".
    void createUI_Top(std::string_view packgeName, std::string_view uiName, Callback callback = {},
                      bool isModal = true, bool showOpenAnimation = true, bool showCloseAnimation = true,
                      Callback callbackOpenAnimShowed = {}, Callback callbackCloseAnimShowed = {});
    void createUI_TopTop(std::string_view packgeName, std::string_view uiName, Callback callback = {},
                         bool isModal = true, bool showOpenAnimation = true, bool showCloseAnimation = true,
                         Callback callbackOpenAnimShowed = {}, Callback callbackCloseAnimShowed = {});

    // Starts the opening animation (nothing without "win").
    virtual void OnShown();
    // Plays the closing animation, then calls `callback` (nothing without "win").
    virtual void OnHide(Callback callback);
    // Closes with the closing animation when it is on, else disposes at once. A second call does
    // nothing.
    void Close();
    // Switches both animations off and disposes at once (also during a closing animation).
    void CloseImmediate();
    // Stops the running tween, then disposes the sprite. The registry deletes the window at the
    // end of the frame.
    void Dispose() override;

    // --- the registry of open windows ---
    // Windows made and not disposed yet.
    [[nodiscard]] static size_t OpenCount();
    // Whether `w` still exists (made and not deleted yet; a disposed window lives until the end of
    // its frame): a check for callers that keep a raw pointer to a window.
    [[nodiscard]] static bool IsAlive(const BaseWindow* w);
    // The windows made and not disposed yet, oldest first (read-only: for the built-in player and
    // tests, which look at what is open the way a person looks at the screen). Valid until the
    // next window is made or deleted.
    [[nodiscard]] static std::vector<BaseWindow*> OpenWindows();
    // Disposes and deletes every window (tests, shutdown; also run by engine::StaticState).
    static void DisposeAll();

    // --- fields ---
    Callback callbackUICreated;
    bool isModal = true;
    bool showOpenAnimation = true;
    bool showCloseAnimation = true;
    Callback callbackOpenAnimShowed;
    Callback callbackCloseAnimShowed;
    // The shade ("mask") and the body ("win") of the window, null when the component lacks them.
    uikit::UiObject* mask = nullptr;
    uikit::UiComponent* win = nullptr;
    // The running open or close step.
    std::shared_ptr<uikit::UiTween> tweenerAnim;
    std::array<glm::vec2, 4> scales{glm::vec2{1.2f, 1.2f}, glm::vec2{1.0f, 1.0f}, glm::vec2{1.1f, 1.1f},
                                    glm::vec2{1.0f, 1.0f}};
    std::array<float, 4> durations{0.2f, 0.07f, 0.05f, 0.05f};
    bool isClosing = false;

private:
    void onWindowCreated();
    void playOpenStep(size_t step);
    void stopTween();
};

} // namespace Tankorb
