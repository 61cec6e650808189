#include "game/util/FuncUtils.h"

#include "engine/core/Log.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/service/TipFloatWin.h"

#include <fmt/format.h>

namespace Tankorb {

void FuncUtils::CheckIsOpenByUserLevel(int needLevel, const std::function<void()>& onYes,
                                       const std::function<void()>& onNo) {
    if (PlayerData::me().level() < needLevel) {
        std::string text = GameStrings::Get("fmtNeedUserLevel");
        try {
            text = fmt::format(fmt::runtime(text), needLevel);
        } catch (const fmt::format_error& e) {
            // A broken string in the asset still shows something rather than throwing into a
            // click handler.
            engine::logf("fmtNeedUserLevel does not format: {}", e.what());
        }
        new TipFloatWin(text, -1.0f); // owned by the open windows' registry
        if (onNo)
            onNo();
        return;
    }
    if (onYes)
        onYes();
}

} // namespace Tankorb
