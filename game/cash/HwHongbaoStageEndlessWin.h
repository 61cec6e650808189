// The overseas packet of a cleared endless chapter, after the video "level_continue". It credits the
// endless-chapter source once and, unlike the home edition's, uses none of the day's endless packets.
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"
#include "game/core/AssetNames.h"

namespace Tankorb {

class HwHongbaoStageEndlessWin final : public HwHongbao_CollectWin {
public:
    static constexpr std::string_view EFFECT_OPENED = AssetNames::EFFECT_HB_NEXT;
    static constexpr std::string_view EFFECT_OPEN_NEXT = AssetNames::EFFECT_HB_OPEN_NEXT;

    HwHongbaoStageEndlessWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb
