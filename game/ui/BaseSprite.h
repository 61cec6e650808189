// A component that makes its own UI object from a package component and puts it on a UI layer:
// full screens (main screen, battle HUD, lab screens, tutorial overlays), and the base of windows.
// Creation loads the package on first use, builds the component, sizes it to the root when asked,
// adds it to the layer, applies the current language (item swap and "lang" controllers) and calls
// the callback before returning.
#pragma once

#include "game/ui/BaseComponent.h"
#include "game/ui/LayerManager.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tankorb {

class BaseSprite : public BaseComponent {
public:
    using Callback = std::function<void()>;
    using SpriteCallback = std::function<void(BaseSprite* sprite)>;

    BaseSprite() = default;
    ~BaseSprite() override;

    // Creates the package component `uiName` of `packgeName` on `layer`, hidden when `isHide`,
    // as big as the root (and following it) when `isMatch`, then calls `callback` (before
    // returning). A missing component yields no UI object; the callback is still called.
    void createUIAsync(std::string_view packgeName, std::string_view uiName, Callback callback = {},
                       bool isHide = false, std::string_view layer = LayerManager::Sprite,
                       bool isMatch = true);
    // The form whose callback receives the sprite (a template so that `{}` or nullptr as the
    // callback picks the form above).
    template <typename F>
    requires(std::is_invocable_v<F, BaseSprite*> &&
             !std::is_invocable_v<F>) void createUIAsync(std::string_view packgeName, std::string_view uiName,
                                                         F&& callback, bool isHide = false,
                                                         std::string_view layer = LayerManager::Sprite,
                                                         bool isMatch = true) {
        createWithCallback(packgeName, uiName, SpriteCallback(std::forward<F>(callback)), isHide, layer,
                           isMatch);
    }

    // Shows or hides mainView.
    virtual void SetActive(bool value);

    // The UI object the body of this sprite is (mainView for a screen, "win" for a window);
    // setting it also sets obj and comp.
    [[nodiscard]] uikit::UiObject* view() const { return view_; }
    void set_view(uikit::UiObject* value);

    // Makes sure the package is loaded: when neither "UI/" + name nor name is a loaded package,
    // loads the folder "UI/" + name, logging "到了这里" + path before and "加载资源完成" + path
    // after. False when the package could not be read.
    static bool LoadPackage(std::string_view packgeName);

    void Dispose() override;

    // The creation callback.
    SpriteCallback call;
    // The UI object created from the package (kept alive by this sprite until disposed).
    uikit::UiObject* mainView = nullptr;

private:
    void createWithCallback(std::string_view packgeName, std::string_view uiName, SpriteCallback callback,
                            bool isHide, std::string_view layer, bool isMatch);
    void create(std::string_view packgeName, std::string_view uiName, bool isHide, std::string_view layer,
                bool isMatch);

    uikit::UiObject* view_ = nullptr;
    std::shared_ptr<uikit::UiObject> mainViewRef_;
};

} // namespace Tankorb
