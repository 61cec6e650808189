/*
 * Lets the player browse the fortresses, choose one, borrow one by watching a video or have one
 * picked at random. onUIComplete sets up the controls and a carousel whose selection calls
 * showFortress, which records currentId and refreshes the name, unlock progress and state. The
 * button handlers change the shared PlayerLvCheng model and then call Refresh, so the display is
 * derived again from the model. Carousel entries count from 0 while fortress ids count from 1.
 */
#include "game/menus/LvChengWin.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MenuCarousel.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiProgressBar.h"

#include <fmt/format.h>
#include <vector>

namespace Tankorb {

// The target is just stored here and read in onUIComplete, once the carousel exists. Zero or less
// leaves the choice to PickStartId.
LvChengWin::LvChengWin(int targetId_) : targetId(targetId_) {
    createUI(
        "Tankorb", "LvChengWinUI", [this] { onUIComplete(); }, true, true, true);
}

void LvChengWin::onUIComplete() {
    LvCheng = &PlayerLvCheng::inst();
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { Close(); });
    btnLeft = GetChild("btnLeft");
    btnRight = GetChild("btnRight");
    name = GetChild("name");
    num = GetChild("num");
    uikit::UiObject* bar = GetChild("progress");
    progress = bar ? bar->as<uikit::UiProgressBar>() : nullptr;
    uikit::UiObject* randObj = GetChild("rand");
    rand = randObj ? randObj->as<uikit::UiButton>() : nullptr;
    state = comp ? comp->getController("state") : nullptr;

    // The page is refreshed only when the model accepts the choice.
    if (uikit::UiObject* use = GetChild("btnUse"))
        use->onClick([this] {
            if (LvCheng->Choose(currentId))
                Refresh();
        });
    // The last callback notes the fortress shown at that moment. onVideo prefers this id, so
    // moving the carousel afterwards does not change which fortress is lent.
    ad = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_LVCHENG_FREE_USE),
        [this](bool watched) { onVideo(watched); }, {}, [this] { videoId_ = currentId; }));
    ad->AutoRefresh();
    if (rand) {
        // Selected before the change handler is attached, so setting the initial value cannot
        // write back to the model.
        rand->setSelected(LvCheng->isRandom());
        rand->onChanged([this] {
            LvCheng->set_isRandom(rand->selected());
            Refresh();
        });
    }

    list = AddComp(new MenuCarousel(GetChild("list"), false));
    list->BindArrows(btnLeft, btnRight);
    // Attached before the entries are filled and scrolled, so a selection made by those steps is
    // not missed.
    list->onSelect = [this](int entry) { showFortress(entry); };
    list->SetEntries(int(LvCheng->infos.size()), [this](int entry, uikit::UiObject& item) {
        const PlayerLvCheng::Info& info = LvCheng->infos[size_t(entry)];
        if (auto* c = item.as<uikit::UiComponent>())
            if (uikit::UiObject* icon = c->getChild("icon"))
                icon->setIcon(info.lvCheng ? TankorbUI::UI_ItemUrl(info.lvCheng->icon) : std::string());
    });
    // Turns an id into an entry: fortress 3 is entry 2. The explicit showFortress below fills the
    // page even if the scroll reports no change of selection.
    list->ScrollToEntry(PickStartId(targetId) - 1);
    showFortress(list->GetSelectedEntry());
}

// Without a target, a random locked fortress is preferred, leaving out the one already lent by
// video. If none remains, the last unlocked one is used, or 1 if there is none.
int LvChengWin::PickStartId(int targetId) {
    PlayerLvCheng& model = PlayerLvCheng::inst();
    if (targetId > 0)
        return targetId; // the carousel clamps an id beyond the table to the last fortress
    std::vector<int> locked;
    for (int id : model.GetAllLocked())
        if (id != model.usingId_AD())
            locked.push_back(id);
    if (!locked.empty())
        return locked[size_t(engine::Engine::get().random().range(0, int(locked.size())))];
    const std::vector<int> unlocked = model.GetAllUnlock();
    return unlocked.empty() ? 1 : unlocked.back();
}

// In random mode 0 matches no fortress, so none is marked as in use. Otherwise a fortress lent by
// video hides the chosen one for as long as its id is set.
int LvChengWin::ShownUsingId() {
    const PlayerLvCheng& model = PlayerLvCheng::inst();
    if (model.isRandom())
        return 0;
    return model.usingId_AD() > 0 ? model.usingId_AD() : model.usingId();
}

std::string LvChengWin::UnlockProgressText(int finished, int unlockLevel) {
    const std::string pattern = GameStrings::Get("fmtLvChengUnlock");
    // The pattern is text looked up at run time, so the compiler cannot check its placeholders. A
    // broken one is logged and shown unformatted instead of letting the exception escape.
    try {
        return fmt::format(fmt::runtime(pattern), finished, unlockLevel);
    } catch (const fmt::format_error& e) {
        engine::logf("fmtLvChengUnlock does not format: {}", e.what());
        return pattern;
    }
}

void LvChengWin::showFortress(int entry) {
    if (hasDispose || entry < 0 || entry >= int(LvCheng->infos.size()))
        return;
    const PlayerLvCheng::Info& info = LvCheng->infos[size_t(entry)];
    currentId = info.id;
    const DOLvCheng* row = info.lvCheng;
    if (name)
        name->setText(row ? row->name() : std::string());
    // A missing row counts as no requirement. The bar and its text are then hidden, and the test
    // also keeps the division below from dividing by zero.
    const int unlockLevel = row ? row->unlock_level : 0;
    const int finished = PlayerData::me().finishChapter;
    if (progress) {
        progress->setMax(100.0f);
        progress->setVisible(unlockLevel > 0);
        // Integer division drops the fraction: 1 finished chapter of 3 gives 100 / 3 = 33.
        if (unlockLevel > 0)
            progress->setValue(float(finished * 100 / unlockLevel));
    }
    if (num) {
        num->setVisible(unlockLevel > 0);
        num->setText(unlockLevel > 0 ? UnlockProgressText(finished, unlockLevel) : std::string());
    }
    if (state) {
        // In use is tested before locked because a lent fortress can still be locked and must show
        // as in use.
        const int s =
            info.id == ShownUsingId() ? STATE_USING : (info.isLocked() ? STATE_LOCKED : STATE_UNLOCKED);
        state->setSelectedIndex(s);
    }
    // Brings the toggle back in line after onVideo has turned random mode off in the model.
    if (rand)
        rand->setSelected(LvCheng->isRandom());
}

void LvChengWin::Refresh() {
    if (list)
        showFortress(list->GetSelectedEntry());
}

void LvChengWin::onVideo(bool watched) {
    if (!watched || hasDispose)
        return;
    // Falls back on the fortress in view if no id was noted for the video.
    const int id = videoId_ > 0 ? videoId_ : currentId;
    LvCheng->set_usingId_AD(id); // an id outside the table stores no grant
    // Random mode has to end here, or ShownUsingId would keep returning 0 and the lent fortress
    // would not show as in use.
    LvCheng->set_isRandom(false);
    Refresh();
}

} // namespace Tankorb
