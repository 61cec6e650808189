// The tier picker of the withdrawal window (Jine = amount), on the window's child "jine0": the
// list "amountList" holds one button per tier, at most MAX_SHOWN of them, in tier order. A goal
// tier (type 1) is wide and carries the mark "{0}级坦克" with the goal tank; the others share
// the rest of the row. A paid-out tier looks grayed. The first tier not paid out yet starts
// selected; a tap on a paid-out tier shows "已不可再提现" and selects nothing, a tap on another
// selects it alone.
//
//   jine = AddComp(new HongbaoTixian2_Jine(GetChild("jine0")));
//   jine->Refresh(HongbaoData::tixianConfigs);
#pragma once

#include "game/cash/TixianConfigActivity.h"
#include "game/ui/BaseComponent.h"

#include <vector>

namespace uikit {
class UiButton;
class UiList;
} // namespace uikit

namespace Tankorb {

class HongbaoTixian2_Jine : public BaseComponent {
public:
    // Tiers shown at most; the server may send more.
    static constexpr int MAX_SHOWN = 4;
    // How long the tip of a paid-out tier stays, in seconds.
    static constexpr float TIP_SECONDS = 1.0f;

    // `obj` is the picker component (may be null or lack "amountList": nothing is shown).
    explicit HongbaoTixian2_Jine(uikit::UiObject* obj);

    // Rebuilds the buttons from `tiers` (copied) and selects the first tier not complete.
    void Refresh(const std::vector<TixianConfigActivity>& tiers);
    // What a tap on button `index` does (see the file comment). Out of range: nothing.
    void Select(int index);

    // The selected tier's index among the shown ones, -1 when none.
    [[nodiscard]] int selectedIndex() const { return selected_; }
    // The selected tier, null when none.
    [[nodiscard]] const TixianConfigActivity* selectedTier() const;
    // The tiers behind the buttons, in list order.
    [[nodiscard]] const std::vector<TixianConfigActivity>& shownTiers() const { return tiers_; }

    // The widths of the buttons for `count` buttons in a list `listWidth` wide with
    // `columnGap` between them: {goal tier's, other tiers'}.
    struct Widths {
        float goal = 0.0f;
        float other = 0.0f;
    };
    [[nodiscard]] static Widths WidthsFor(int count, float listWidth, float columnGap);

    uikit::UiList* amountList = nullptr;
    // The tier buttons, in list order (owned by the list).
    std::vector<uikit::UiButton*> items;

private:
    std::vector<TixianConfigActivity> tiers_;
    int selected_ = -1;
};

} // namespace Tankorb
