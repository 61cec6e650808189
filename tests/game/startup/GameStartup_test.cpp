// The start-up unit: what it connects, that a reset of the process-wide state empties it again,
// and that the layers below it (game/core, game/sdk) reach the windows and screens only through
// these hooks, never by including them.
#include "game/startup/GameStartup.h"

#include "engine/core/StaticState.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/player/PlayerLabTask.h"
#include "game/sdk/pc/ADPc.h"
#include "game/startup/GameBehaviours.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

namespace fs = std::filesystem;

// Pairs the name of a start-up hook with a check of whether it is set. The tests run these checks
// before start-up, after it and after a reset, then look at the hooks that connectModels sets in
// turn, and last scan the source text of the lower layers for includes that would bypass the
// hooks.
struct Hook {
    const char* name;
    std::function<bool()> filled;
};

// The list is built once, but each entry is a lambda that reads its hook anew, so the same list
// serves before and after a reset. A hook added here is covered by all three loops of the first
// test.
const std::vector<Hook>& hooks() {
    static const std::vector<Hook> all{
        {"GameCtrl::setUpUI", [] { return static_cast<bool>(GameCtrl::setUpUI); }},
        {"GameCtrl::connectModels", [] { return static_cast<bool>(GameCtrl::connectModels); }},
        {"TankorbUI::createMainScreen", [] { return static_cast<bool>(TankorbUI::createMainScreen); }},
        {"TankorbUI::createBattleScreen", [] { return static_cast<bool>(TankorbUI::createBattleScreen); }},
        {"Qs::ADPc::presentAd", [] { return static_cast<bool>(Qs::ADPc::presentAd); }},
    };
    return all;
}

class GameStartupTest : public testsupport::EngineFixture {};

TEST_F(GameStartupTest, RegisteringTheGameFillsEveryHookAndAResetEmptiesThem) {
    for (const Hook& h : hooks())
        EXPECT_FALSE(h.filled()) << h.name << " before start-up";
    RegisterGameBehaviours();
    for (const Hook& h : hooks())
        EXPECT_TRUE(h.filled()) << h.name;
    // Resets the process-wide state without naming the hooks, so a hook that is not part of that
    // reset fails in the loop below.
    engine::StaticState::resetAll();
    for (const Hook& h : hooks())
        EXPECT_FALSE(h.filled()) << h.name << " after the reset";
}

TEST_F(GameStartupTest, ConnectingTheModelsHandsTheCashLayerItsHooks) {
    GameStartup::Install();
    ASSERT_TRUE(GameCtrl::connectModels);
    // Install() only sets connectModels; the cash hooks stay empty until it is called.
    EXPECT_FALSE(PlayerCashPoint::sendAmountToServer);
    GameCtrl::connectModels();
    EXPECT_TRUE(PlayerCashPoint::sendAmountToServer);
    // An assertion rather than an expectation, because the hook is called right after it.
    ASSERT_TRUE(PlayerLabTask::isCashLayerEnabled);
    // Switched both ways to show that the hook reads the flag at each call and does not keep an
    // earlier value.
    PlayerCashPoint::isEnabled = false;
    EXPECT_FALSE(PlayerLabTask::isCashLayerEnabled());
    PlayerCashPoint::isEnabled = true;
    EXPECT_TRUE(PlayerLabTask::isCashLayerEnabled());
}

// The folders whose headers the lower layers must not include.
TEST(GameLayersTest, CoreAndTheSdkBridgeIncludeNoWindowsScreensOrStartUp) {
    const fs::path game = fs::path(TANKORB_SOURCE_ASSETS).parent_path() / "game";
    // Group 1 is the folder: an include of "game/ui/BaseWindow.h" yields "ui". The search runs
    // over plain text, so a matching line inside a comment counts too.
    const std::regex include("#include \"game/(ui|service|menus|battle_ui|startup|cash|tutorial)/[^\"]+\"");
    struct Layer {
        const char* folder;
        std::vector<std::string> allowed; // folders of the pattern this layer may still include
    };
    const std::vector<Layer> layers{
        {"core", {"startup"}}, // GameBehaviours.h forwards to the start-up unit for old includers
        {"sdk", {}},
    };
    // Counts the files visited, because a scan that finds none would otherwise pass without
    // checking anything.
    size_t files = 0;
    for (const Layer& layer : layers) {
        for (const auto& entry : fs::recursive_directory_iterator(game / layer.folder)) {
            if (!entry.is_regular_file())
                continue;
            ++files;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            // Needs a name of its own: the regex iterator and its matches point into this string
            // and must not outlive it.
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), include), end; it != end; ++it) {
                const std::string folder = (*it)[1];
                // Both conditions must hold. GameBehaviours.h in core may include from "startup",
                // but another core file doing so fails, and so does every match in sdk, whose list
                // is empty.
                const bool allowed =
                    std::find(layer.allowed.begin(), layer.allowed.end(), folder) != layer.allowed.end() &&
                    entry.path().filename() == "GameBehaviours.h";
                EXPECT_TRUE(allowed) << fs::relative(entry.path(), game) << " includes " << (*it)[0];
            }
        }
    }
    EXPECT_GT(files, 20u);
}

} // namespace
} // namespace Tankorb
