/*
 * Keeps the reset functions in a function-local static list, which is built on first use, so
 * registrars in other source files can run at start-up in any order.
 */
#include "engine/core/StaticState.h"

#include <vector>

namespace engine {
namespace {
std::vector<StaticState::ResetFn>& resets() {
    static std::vector<StaticState::ResetFn> list;
    return list;
}
} // namespace

void StaticState::add(ResetFn reset) {
    resets().push_back(std::move(reset));
}

void StaticState::resetAll() {
    auto& list = resets();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

} // namespace engine
