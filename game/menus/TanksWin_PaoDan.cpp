/*
 * Connects a carousel of shell kinds to the labels and buttons around it. Each selection goes
 * through showKind, which stores currentId and fills the texts and the state; the buttons then act
 * on currentId through PlayerPaoDan and call Refresh when the model accepts. A video takes a
 * separate path: it remembers its kind in videoId_, because the carousel can move before the
 * result arrives in onVideo.
 */
#include "game/menus/TanksWin_PaoDan.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MenuCarousel.h"
#include "game/player/PlayerPaoDan.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <fmt/format.h>
#include <vector>

namespace Tankorb {

TanksWin_PaoDan::TanksWin_PaoDan(uikit::UiObject* obj_, int targetId) : BaseComponent(obj_) {
    PaoDan = &PlayerPaoDan::inst();
    if (!comp)
        return;
    btnLeft = GetChild("btnLeft");
    btnRight = GetChild("btnRight");
    name = GetChild("name");
    desc = GetChild("desc");
    jiesuo = GetChild("jiesuo");
    state = comp->getController("state");

    if (uikit::UiObject* unlock = GetChild("btnUnlock"))
        unlock->onClick([this] {
            // The model decides whether the kind can be paid for; on refusal nothing changed, so
            // nothing is drawn again.
            if (PaoDan->UnlockWithDiamonds(currentId))
                Refresh();
        });
    if (uikit::UiObject* use = GetChild("btnUse"))
        use->onClick([this] {
            if (PaoDan->Choose(currentId))
                Refresh();
        });
    ad = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_AMMO_FREE_USE),
        [this](bool watched) { onVideo(watched); }, {}, [this] { videoId_ = currentId; }));
    ad->AutoRefresh();

    list = AddComp(new MenuCarousel(GetChild("list"), true));
    list->BindArrows(btnLeft, btnRight);
    // Set before SetEntries, which already reports a selection. That first report shows entry 0
    // for a moment, until the scroll below moves to the starting kind.
    list->onSelect = [this](int entry) { showKind(entry); };
    list->SetEntries(int(PaoDan->infos.size()), [this](int entry, uikit::UiObject& item) {
        const PlayerPaoDan::Info& info = PaoDan->infos[size_t(entry)];
        if (auto* c = item.as<uikit::UiComponent>())
            if (uikit::UiObject* icon = c->getChild("paodan"))
                icon->setIcon(info.paoDan ? TankorbUI::UI_ItemUrl(info.paoDan->icon) : std::string());
    });
    // Ids count from 1 and entries from 0, so kind 4 is entry 3. This relies on infos being
    // ordered by id without gaps.
    list->ScrollToEntry(PickStartId(targetId) - 1);
    showKind(list->GetSelectedEntry());
}

int TanksWin_PaoDan::PickStartId(int targetId) {
    PlayerPaoDan& model = PlayerPaoDan::inst();
    if (targetId > 0 && model.GetInfo(targetId))
        return targetId;
    // The lent kind is left out, so the tab opens on something the player cannot use yet.
    std::vector<int> locked;
    for (int id : model.GetAllLocked())
        if (id != model.usingPaoDanId_AD())
            locked.push_back(id);
    if (!locked.empty())
        return locked[size_t(engine::Engine::get().random().range(0, int(locked.size())))];
    // Reached when no locked kind is left except perhaps the lent one. With six kinds in id order
    // and only 6 locked and lent, the walk from the back skips 6 and returns 5.
    for (auto it = model.infos.rbegin(); it != model.infos.rend(); ++it)
        if (!it->isLocked)
            return it->id;
    return 1;
}

std::string TanksWin_PaoDan::UnlockText(int id) {
    const DOPaoDan* row = DataConfig::GetPaoDan(id);
    if (!row || row->unlock_need_diamond == 0)
        return GameStrings::Get("fmtAmmoUnlockNone");
    const std::string pattern = GameStrings::Get("fmtAmmoUnlockNeedDiammond");
    // The pattern comes from the string table at run time, so a wrong placeholder shows up as an
    // exception here. Catching it leaves the raw pattern on screen instead of breaking the window.
    try {
        return fmt::format(fmt::runtime(pattern), TankorbUI::UI_ItemUrl("diamond"), row->unlock_need_diamond,
                           row->unlock_need_chapter, row->unlock_need_tankLevel);
    } catch (const fmt::format_error& e) {
        engine::logf("fmtAmmoUnlockNeedDiammond does not format: {}", e.what());
        return pattern;
    }
}

void TanksWin_PaoDan::showKind(int entry) {
    if (hasDispose || entry < 0 || entry >= int(PaoDan->infos.size()))
        return;
    const PlayerPaoDan::Info& info = PaoDan->infos[size_t(entry)];
    // Set before the texts, since the buttons and the start of a video read this id.
    currentId = info.id;
    if (name)
        name->setText(info.paoDan ? info.paoDan->name() : std::string());
    if (desc)
        desc->setText(info.paoDan ? info.paoDan->desc() : std::string());
    if (jiesuo)
        jiesuo->setText(UnlockText(info.id));
    // Without a state for the kind, the controller keeps the page of the kind shown before.
    if (state)
        if (auto s = PaoDan->GetState(info.id))
            state->setSelectedIndex(int(*s));
}

void TanksWin_PaoDan::Refresh() {
    if (!list)
        return;
    // The carousel items show just an icon, which does not depend on the lock state, so the middle
    // kind is enough.
    showKind(list->GetSelectedEntry());
}

void TanksWin_PaoDan::onVideo(bool watched) {
    if (!watched || hasDispose)
        return;
    // Only a kind a video may lend: the one it was started for, still locked.
    const int id = videoId_ > 0 ? videoId_ : currentId;
    // Checked again on arrival: a kind unlocked while the video ran needs no loan.
    const PlayerPaoDan::Info* info = PaoDan->GetInfo(id);
    if (!info || !info->isLocked)
        return;
    PaoDan->set_usingPaoDanId_AD(id);
    Refresh();
}

} // namespace Tankorb
