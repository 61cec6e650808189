// The base of a tutorial tip panel: a screen on the layer "Guide" over its overlay (`guideUI`, of
// type T), as big as the root and never touched (taps go to the overlay and what lies under its
// hole). Its own "op" is invisible and kept exactly over the overlay's "op"; the hand on its
// child "hand" taps there (GuideHand) and the text bubble "tip" stands beside it, inside the
// screen (GuideTipLayout). The overlay owns its tip and disposes it first when it hides.
#pragma once

#include "game/tutorial/GuideBaseUI.h"
#include "game/tutorial/GuideHand.h"
#include "game/tutorial/GuideTipLayout.h"
#include "game/ui/BaseSprite.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"

#include <any>
#include <string_view>

namespace Tankorb {

template <typename T>
class GuideBaseUITip : public BaseSprite {
public:
    ~GuideBaseUITip() override {
        if (!hasDispose)
            GuideBaseUITip::Dispose();
    }
    GuideBaseUITip(const GuideBaseUITip&) = delete;
    GuideBaseUITip& operator=(const GuideBaseUITip&) = delete;

    virtual void hide(const std::any& sender) {
        (void)sender;
        Dispose();
    }
    // Lays the panel out again over the overlay's marked area.
    void place() {
        if (!hasDispose && guideUI)
            GuideTipLayout::Place(comp, guideUI->op);
    }

    void Dispose() override {
        if (hasDispose)
            return;
        if (guideUI)
            guideUI->refreshTip = nullptr;
        guideUI = nullptr;
        hand = nullptr;
        BaseSprite::Dispose();
    }

    // The overlay this tip belongs to (it owns the tip).
    T* guideUI = nullptr;
    // The animated hand (a child component), or null.
    GuideHand* hand = nullptr;

protected:
    explicit GuideBaseUITip(T* overlay) : guideUI(overlay) {}
    // Builds the package component `componentName` on the layer "Guide"; onUIComlete() runs when
    // it is ready (before this returns). Call it from the constructor of the final class.
    void createTip(std::string_view componentName) {
        createUIAsync("Tankorb", componentName, [this] { onUIComlete(); }, false, LayerManager::Guide, true);
    }
    virtual void onUIComlete() {
        if (hasDispose || !mainView)
            return;
        mainView->setTouchable(false);
        if (uikit::UiObject* ownOp = GetChild("op"))
            ownOp->setAlpha(0.0f);
        hand = AddComp(new GuideHand(GetChild("hand")));
        if (guideUI)
            guideUI->refreshTip = [this] { place(); };
        place(); // and every frame with the overlay (GuideBaseUI::Refresh)
    }
};

} // namespace Tankorb
