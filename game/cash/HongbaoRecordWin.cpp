/*
 * Fills the list of past withdrawals from HongbaoData::tixianRecords, which it reads directly and
 * keeps no copy of. The constructor hands onUIComplete to the UI creation, and that callback sets
 * up the close button, the empty-state page and the rows.
 */
#include "game/cash/HongbaoRecordWin.h"

#include "game/cash/HongbaoData.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"

#include <string>

namespace Tankorb {

HongbaoRecordWin::HongbaoRecordWin() {
    createUI_TopTop(
        "Tankorb", "HongbaoRecordWinUI", [this] { onUIComplete(); }, true, false, false);
}

void HongbaoRecordWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { Close(); });
    const bool none = HongbaoData::tixianRecords.empty();
    if (uikit::UiController* noRecord = comp ? comp->getController("noRecord") : nullptr)
        noRecord->setSelectedIndex(none ? 1 : 0);
    auto* list = dynamic_cast<uikit::UiList*>(GetChild("list"));
    if (!list)
        return;
    // The records are read when a row is drawn: a later answer of the server shows as it comes.
    list->setItemRenderer([](int index, uikit::UiObject& item) {
        const auto& records = HongbaoData::tixianRecords;
        auto* row = item.as<uikit::UiComponent>();
        // The index is checked against the records as they are at drawing time, since the vector
        // may have become shorter than the row count set below. Such a row keeps the texts it had.
        if (!row || index < 0 || index >= static_cast<int>(records.size()))
            return;
        const TixianHistory& r = records[static_cast<size_t>(index)];
        if (uikit::UiObject* t = row->getChild("time"))
            t->setText(r.date);
        if (uikit::UiObject* t = row->getChild("jine"))
            t->setText(r.amount);
        if (uikit::UiObject* t = row->getChild("desc"))
            t->setText(r.desc);
    });
    // Set after the renderer, so the renderer is in place before the list has rows to draw.
    list->setNumItems(none ? 0 : static_cast<int>(HongbaoData::tixianRecords.size()));
}

} // namespace Tankorb
