/*
 * Turns the tier list into a row of buttons and keeps at most one of them selected. Refresh copies
 * the tiers, sizes and wires the buttons, then makes the first choice through Select, the same
 * path a tap takes. It resets tiers_, items and selected_ together, because Select and
 * selectedTier look things up by position. The withdrawal window reads the result through
 * selectedTier.
 */
#include "game/cash/HongbaoTixian2_Jine.h"

#include "engine/core/Log.h"
#include "game/cash/HongbaoData.h"
#include "game/i18n/GameStrings.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiList.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace Tankorb {

namespace {

// A code text with one placeholder; the bare value when the text does not format.
std::string jineFormat(const char* key, const std::string& value) {
    const std::string text = GameStrings::Get(key);
    try {
        return fmt::format(fmt::runtime(text), value);
    } catch (const fmt::format_error& e) {
        engine::logf("{} does not format: {}", key, e.what());
        return value;
    }
}

} // namespace

HongbaoTixian2_Jine::HongbaoTixian2_Jine(uikit::UiObject* obj) : BaseComponent(obj) {
    if (uikit::UiObject* list = GetChild("amountList"))
        amountList = list->as<uikit::UiList>();
}

HongbaoTixian2_Jine::Widths HongbaoTixian2_Jine::WidthsFor(int count, float listWidth, float columnGap) {
    Widths w;
    w.goal = (listWidth - 2.0f * columnGap) / 3.0f;
    // With a list 620 wide and gaps of 10, the goal button gets (620 - 20) / 3 = 200. Four buttons
    // leave (620 - 200) / 3 - 10 = 130 for each other one, and 200 + 3 * 130 + 3 * 10 fills the
    // 620 again, given one goal tier. Up to three buttons all get 200.
    w.other = count > 3 ? (listWidth - w.goal) / static_cast<float>(count - 1) - columnGap : w.goal;
    return w;
}

void HongbaoTixian2_Jine::Refresh(const std::vector<TixianConfigActivity>& tiers) {
    const int n = std::min(MAX_SHOWN, static_cast<int>(tiers.size()));
    tiers_.assign(tiers.begin(), tiers.begin() + n);
    items.clear();
    // Cleared before the list is tested, so without a list selectedTier returns null although
    // tiers_ is filled.
    selected_ = -1;
    if (!amountList)
        return;
    amountList->removeChildrenToPool();
    const Widths widths = WidthsFor(n, amountList->width(), amountList->columnGap());
    for (int i = 0; i < n; ++i) {
        const TixianConfigActivity& tier = tiers_[static_cast<size_t>(i)];
        uikit::UiObject* item = amountList->addItemFromPool();
        auto* button = item ? item->as<uikit::UiButton>() : nullptr;
        if (!button) {
            engine::log("HongbaoTixian2_Jine: the list's item is not a button");
            continue;
        }
        const bool goal = tier.type == 1;
        if (auto* c = button->as<uikit::UiComponent>()) {
            if (uikit::UiObject* mark = c->getChild("mark")) {
                mark->setVisible(goal);
                mark->setText(goal ? jineFormat("fmtTixianGoalTank", std::to_string(HongbaoData::UnlockTankId))
                                   : std::string());
            }
        }
        button->setText(jineFormat("fmtTixianTierAmount", fmt::format("{}", tier.amount)));
        button->setSize(goal ? widths.goal : widths.other, button->height());
        // The picker decides the selection: a paid-out tier must not light up when tapped.
        button->setChangeStateOnClick(false);
        button->setSelected(false);
        // A paid-out tier looks grayed but still takes the tap that says it is paid out.
        button->setGrayed(tier.isComplete);
        // A button from the pool still holds the listener of its last tier.
        button->clearClickListeners();
        // The listener holds the position and not the tier, so it acts on whatever tiers_ and
        // items hold when tapped.
        button->onClick([this, i] { Select(i); });
        items.push_back(button);
    }
    amountList->refreshLayout();
    // When every tier is complete the loop selects nothing, selected_ stays -1 and the window
    // refuses the withdrawal.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (!tiers_[static_cast<size_t>(i)].isComplete) {
            Select(i);
            break;
        }
    }
}

void HongbaoTixian2_Jine::Select(int index) {
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    // Returns before selected_ changes, so an earlier choice stays selected.
    if (tiers_[static_cast<size_t>(index)].isComplete) {
        new TipFloatWin(GameStrings::Get("tipTixianNoMore"), TIP_SECONDS);
        return;
    }
    selected_ = index;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        items[static_cast<size_t>(i)]->setSelected(i == index);
}

// The pointer leads into tiers_, so the next Refresh makes it invalid; copy the tier to keep it
// longer.
const TixianConfigActivity* HongbaoTixian2_Jine::selectedTier() const {
    return selected_ >= 0 && selected_ < static_cast<int>(tiers_.size()) ? &tiers_[static_cast<size_t>(selected_)]
                                                                         : nullptr;
}

} // namespace Tankorb
