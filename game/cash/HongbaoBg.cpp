/*
 * Moves the packet graphic from closed through opening to opened in two delayed steps. The
 * constructor loads the closed picture, Open() swaps in the opening one, and DELAY_OPENED seconds
 * later showOpened() loads the last one and calls back. isOpening and isOpened tell the owning
 * window where the packet stands; isOpened is never cleared here, so a packet opens at most once.
 * Children are looked up by name at each use and skipped when absent.
 */
#include "game/cash/HongbaoBg.h"

#include "game/cash/HongbaoEffects.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

HongbaoBg::HongbaoBg(uikit::UiObject* obj_, std::string btnOpenEffect, std::string uiBtnOpened_,
                     Callback onClose, Callback onOpen)
    : BaseComponent(obj_), uiBtnOpened(std::move(uiBtnOpened_)) {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    effects = AddComp(new HongbaoEffects("HongbaoBg_effect"));
    if (uikit::UiObject* close = GetChild("btnClose")) {
        // Open() takes the button away by its width, because the timer below may fire during the
        // opening and make it visible again; showOpened() puts this width back.
        closeWidth_ = close->size().x;
        close->setVisible(false);
        close->onClick(onClose);
        doOnce(DELAY_SHOW_CLOSE, [this] {
            if (uikit::UiObject* c = GetChild("btnClose"))
                c->setVisible(true);
        });
    }
    if (uikit::UiObject* opened = GetChild("btnOpened")) {
        opened->setVisible(false);
        opened->onClick(onClose);
    }
    if (uikit::UiObject* open = GetChild("btnOpen"))
        open->onClick(std::move(onOpen));
    effects->Load(GetChild("bg"), std::string(EFFECT_CLOSED));
    effects->Load(GetChild("btnOpen/effect"), btnOpenEffect);
}

void HongbaoBg::Open(Callback onShowed) {
    if (isOpening || isOpened || hasDispose)
        return;
    isOpening = true;
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->setWidth(0.0f); // no closing while the packet opens
    if (uikit::UiObject* open = GetChild("btnOpen"))
        open->setVisible(false);
    effects->Load(GetChild("bg"), std::string(EFFECT_OPENING));
    if (!uiBtnOpened.empty())
        effects->Load(GetChild("btnOpened/effect"), uiBtnOpened);
    doOnce(DELAY_OPENED, [this, onShowed = std::move(onShowed)] { showOpened(onShowed); });
}

void HongbaoBg::showOpened(const Callback& onShowed) {
    if (hasDispose)
        return;
    // The button waits for this load's callback, which may come after onShowed, hence the second
    // look at hasDispose.
    effects->Load(GetChild("bg"), std::string(EFFECT_OPENED), [this] {
        if (!hasDispose && !uiBtnOpened.empty())
            if (uikit::UiObject* opened = GetChild("btnOpened"))
                opened->setVisible(true);
    });
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->setWidth(closeWidth_);
    // The flags settle before onShowed runs, so the owner's code already sees an opened packet.
    isOpening = false;
    isOpened = true;
    // The packet's own picture of the opened envelope.
    if (uikit::UiController* opened = comp ? comp->getController("opened") : nullptr)
        opened->setSelectedIndex(1);
    if (onShowed)
        onShowed();
}

} // namespace Tankorb
