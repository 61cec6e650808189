/*
 * Gates a button behind a user level and drives its tip mark. The constructor wires the tap to
 * onClickMe(), which either calls onClick directly or first stores a per-button tapped flag,
 * refreshes the mark and passes the level check on. The flag lives in GameData, so SetTip() reads
 * it from there each time.
 */
#include "game/service/ButtonNeedUserLevel.h"

#include "game/player/PlayerData.h"
#include "game/store/GameData.h"
#include "game/util/FuncUtils.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

namespace {
constexpr std::string_view TAP_FLAG_PREFIX = "button_tip_mark_state_";
} // namespace

ButtonNeedUserLevel::ButtonNeedUserLevel(uikit::UiObject* obj_, std::function<void()> onClick_,
                                         int needUserLevel_)
    : BaseComponent(obj_), needUserLevel(needUserLevel_), onClick(std::move(onClick_)) {
    if (!obj)
        return;
    obj->onClick([this] { onClickMe(); });
    tipMark = GetChild("tip");
    SetTip();
}

// Built from the object's name, so buttons of the same name share one flag.
std::string ButtonNeedUserLevel::tapFlagKey() const {
    return std::string(TAP_FLAG_PREFIX) + (obj ? obj->name() : std::string());
}

void ButtonNeedUserLevel::SetTip() {
    if (needUserLevel <= 0)
        return;
    const bool tapped = GameData::GetBool(tapFlagKey());
    SetTip(PlayerData::me().level() >= needUserLevel && !tapped);
}

void ButtonNeedUserLevel::SetTip(bool show) {
    if (tipMark)
        tipMark->setVisible(show);
}

void ButtonNeedUserLevel::CancelNeedLevel() {
    needUserLevel = 0;
}

void ButtonNeedUserLevel::SetTitle(std::string_view value) {
    if (obj)
        obj->setText(value);
}

void ButtonNeedUserLevel::onClickMe() {
    if (needUserLevel <= 0) {
        if (onClick)
            onClick();
        return;
    }
    // Stored before SetTip(), which reads it back and hides the mark; a tap below the level counts
    // too.
    GameData::SetBool(tapFlagKey(), true);
    SetTip();
    // Below the level this shows the "fmtNeedUserLevel" tip for a second.
    FuncUtils::CheckIsOpenByUserLevel(needUserLevel, onClick, nullptr);
}

} // namespace Tankorb
