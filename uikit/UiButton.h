// A button: a label (title and icon children) that reacts to the pointer. Its controller "button",
// when the package gives it one, shows the state on the pages "up", "down" (pressed), "over"
// (hovered by a mouse) and "selected" (a selected check or radio button; "down" when there is no
// such page), and "disabled" when the button is disabled and has that page.
// Modes: Common (a click is just a click), Check (a click toggles selected), Radio (a click
// selects). A button tied to a page of a controller of its parent selects that page when clicked
// and is selected while the page is. A click may play the button's sound (see setSoundPlayer).
// Its own reaction runs before the click listeners.
#pragma once

#include "uikit/UiLabel.h"

#include <functional>
#include <memory>
#include <string>

namespace uikit {

class UiController;

enum class UiButtonMode { Common, Check, Radio };

class UiButton : public UiLabel {
public:
    UiButton();

    // Plays a button's sound (a package URL); the program sets it up once (reset with
    // engine::StaticState).
    static void setSoundPlayer(std::function<void(const std::string& url)> player);

    [[nodiscard]] UiButtonMode mode() const { return mode_; }
    void setMode(UiButtonMode mode) { mode_ = mode; }
    [[nodiscard]] bool selected() const { return selected_; }
    // Selecting a button tied to a controller page selects the page too.
    void setSelected(bool selected);
    // Ties the button to `page` of `controller` (a controller of its parent; null unties).
    void setRelatedController(UiController* controller, int page);
    [[nodiscard]] UiController* relatedController() const;
    [[nodiscard]] int relatedPage() const { return relatedPage_; }
    [[nodiscard]] const std::string& sound() const { return sound_; }
    void setSound(std::string url) { sound_ = std::move(url); }
    // The scale the button shrinks to while pressed (1: no effect).
    void setDownEffect(float scale) { downEffect_ = scale; }
    [[nodiscard]] float downEffect() const { return downEffect_; }
    // Whether a click changes the selection of a check or radio button (on by default).
    void setChangeStateOnClick(bool on) { changeStateOnClick_ = on; }
    [[nodiscard]] bool isDown() const { return down_; }

    // The selection changed by a click.
    ListenerId onChanged(std::function<void()> listener);
    bool removeChangedListener(ListenerId id);

    void setEnabled(bool e) override;
    void followController(const UiController& controller) override;
    // The page of "button" showing now ("" without that controller).
    [[nodiscard]] std::string statePage() const;

protected:
    void handlePointer(PointerPhase phase, UiPointerEvent& event) override;

private:
    void updateState();
    void setDown(bool down);
    void fireChanged();

    UiButtonMode mode_ = UiButtonMode::Common;
    bool selected_ = false;
    bool down_ = false;
    bool over_ = false;
    bool changeStateOnClick_ = true;
    float downEffect_ = 1.0f;
    glm::vec2 scaleBeforeDown_{1.0f};
    UiController* related_ = nullptr;
    std::weak_ptr<UiObject> relatedOwner_; // the controller lives while its owner does
    int relatedPage_ = -1;
    std::string sound_;
    struct Changed {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Changed> changed_;
    ListenerId nextChangedId_ = 1;
};

} // namespace uikit
