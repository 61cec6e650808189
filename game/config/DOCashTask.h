// One cash task: what is counted (judge_type), its target and its cash reward.
#pragma once

#include "game/config/DOWithNameDesc.h"

#include <string>

namespace Tankorb {

struct DOCashTask : DOWithNameDesc {
    int id = 0;
    int task_id = 0;
    int amount = 0;
    int amount_top = 0;
    float reward_cash = 0.0f; // yuan
    std::string judge_type;   // what is counted
    bool ad_get = false;      // the reward is taken by watching a video
};

} // namespace Tankorb
