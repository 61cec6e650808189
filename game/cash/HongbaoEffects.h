// The effect slots of a red-packet window: loads an effect template through the application
// controller's effect loader and shows a copy of it in a graph of the window, in place of what
// that graph showed. A load that completes after the owner was disposed shows nothing.
//
//   effects = AddComp(new HongbaoEffects("HongbaoCashWin"));
//   effects->Load(GetChild("bg/bg"), "HB_bg0");
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tankorb {

class UiGraphEffect;

class HongbaoEffects : public BaseComponent {
public:
    // `holderName` names the scene object under which the copies stand (one per owner).
    explicit HongbaoEffects(std::string holderName);

    // Shows `effectName` in `graph` (a UiGraph; anything else, or null, shows nothing) and runs
    // `onLoaded` once the copy is shown. Without a controller or the effect nothing is shown and
    // `onLoaded` still runs, so a sequence that waits for it goes on.
    void Load(uikit::UiObject* graph, const std::string& effectName, std::function<void()> onLoaded = {});

    // The effect last asked for per graph name (tests and the built-in player look at it).
    [[nodiscard]] std::string shownIn(const uikit::UiObject* graph) const;

    void Dispose() override;

private:
    UiGraphEffect* effects_ = nullptr;
    std::shared_ptr<HongbaoEffects*> alive_;
    std::vector<std::pair<const uikit::UiObject*, std::string>> asked_;
};

} // namespace Tankorb
