/*
 * Builds a sprite's view synchronously: both creation forms end in one path that loads the
 * package, makes the component, places it on a layer and only then runs the stored callback. The
 * sprite holds the created root by shared pointer, while the view it exposes may later be pointed
 * at a child, as windows do with their body. Disposal therefore handles the two separately.
 */
#include "game/ui/BaseSprite.h"

#include "engine/core/Log.h"
#include "game/i18n/Languages.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackage.h"
#include "uikit/UiRoot.h"

namespace Tankorb {

BaseSprite::~BaseSprite() {
    BaseSprite::Dispose();
}

bool BaseSprite::LoadPackage(std::string_view packgeName) {
    std::string path = "UI/" + std::string(packgeName);
    if (uikit::UiPackage::getByName(path) != nullptr || uikit::UiPackage::getByName(packgeName) != nullptr)
        return true;
    engine::log("到了这里" + path);
    auto result = uikit::UiPackage::add(path);
    engine::log("加载资源完成" + path);
    return result.package != nullptr;
}

void BaseSprite::createUIAsync(std::string_view packgeName, std::string_view uiName, Callback callback,
                               bool isHide, std::string_view layer, bool isMatch) {
    SpriteCallback wrapped;
    // An empty callback must stay empty here: a lambda around it would pass the later test and
    // throw when called.
    if (callback)
        wrapped = [callback = std::move(callback)](BaseSprite*) { callback(); };
    createWithCallback(packgeName, uiName, std::move(wrapped), isHide, layer, isMatch);
}

void BaseSprite::createWithCallback(std::string_view packgeName, std::string_view uiName,
                                    SpriteCallback callback, bool isHide, std::string_view layer,
                                    bool isMatch) {
    // A disposed sprite creates nothing, and its callback is dropped without being called.
    if (hasDispose)
        return;
    call = std::move(callback);
    create(packgeName, uiName, isHide, layer, isMatch);
    if (call)
        call(this);
}

void BaseSprite::create(std::string_view packgeName, std::string_view uiName, bool isHide,
                        std::string_view layer, bool isMatch) {
    LoadPackage(packgeName);
    Languages::InstallUIHooks();
    // The package is registered under the name its file gives; "Tankorb" for "UI/Tankorb".
    std::shared_ptr<uikit::UiObject> view = uikit::UiPackage::createObject(packgeName, uiName);
    if (mainViewRef_ && mainViewRef_ != view)
        mainViewRef_->dispose(); // a second creation replaces the first view
    mainViewRef_ = view;
    mainView = view.get();
    // Set before the null check, so a failed second creation also clears the obj and comp left
    // from the first view.
    set_view(mainView);
    if (!view) {
        engine::logf("UI component {}/{} does not exist", packgeName, uiName);
        return;
    }
    if (isMatch) {
        uikit::UiComponent& root = uikit::UiRoot::inst().view();
        // The size is copied once; the relation makes the view follow later changes of the root.
        view->setSize(root.size());
        view->addRelation(root, uikit::UiRelation::Size);
    }
    if (uikit::UiComponent* target = LayerManager::getInst().getLayer(layer))
        target->addChild(view);
    else
        engine::logf("UI layer {} does not exist", layer);
    if (isHide)
        view->setVisible(false);
    if (auto* c = view->as<uikit::UiComponent>())
        Languages::UseLanguage(c);
}

void BaseSprite::SetActive(bool value) {
    if (mainView)
        mainView->setVisible(value);
}

void BaseSprite::set_view(uikit::UiObject* value) {
    view_ = value;
    SetObj(value);
}

void BaseSprite::Dispose() {
    BaseComponent::Dispose();
    view_ = nullptr;
    mainView = nullptr;
    // For a window the base step covers only the body, so the root with its shade goes here. The
    // move empties the reference, so the destructor's repeated call skips this.
    if (auto view = std::move(mainViewRef_))
        view->dispose();
}

} // namespace Tankorb
