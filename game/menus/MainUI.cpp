#include "game/menus/MainUI.h"

#include "engine/core/Log.h"

namespace Tankorb {
namespace {
MainUI* openMain = nullptr;
}

MainUI::MainUI() {
    openMain = this;
    engine::log("MainUI shown");
}

MainUI::~MainUI() {
    if (openMain == this)
        openMain = nullptr;
}

MainUI* MainUI::inst() {
    return openMain;
}

} // namespace Tankorb
