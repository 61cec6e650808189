// The framing of every chapter in every battle scene, headless (projection only): at 540 x 960
// the goals at rest, seen through the scene's camera, lie inside the middle 80 % of the width,
// span at least a fifth of it (and at least 40 % for the median chapter), leave a quarter of the
// height above them, and stand above the tank's barrel. And what the battle derives from the
// camera still holds in each scene: the robot finds the floor under the screen's top edge at the
// aiming depth, and a hole shot at any point of the screen ends on the ground.
#include "support/BattleFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "game/autoplay/RackFraming.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleTank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tankorb::BattleCtrl;
using Tankorb::RackFraming;

const glm::vec2 kScreen(540, 960);

json kwib() {
    std::ifstream in(fs::path(TANKORB_SOURCE_ASSETS) / "tankorb" / "kwib.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

class RackFramingContentTest : public testsupport::BattleFixture {
protected:
    [[nodiscard]] engine::Camera camera() { return engine::Camera::fromScene(scene(), kScreen); }
    // The tip of the barrel, where the flash shows: the muzzle point's forward x 0.25.
    [[nodiscard]] glm::vec3 barrelTip() {
        engine::GameObject* muzzle = Tankorb::BattleTank::inst() ? Tankorb::BattleTank::inst()->ammo() : nullptr;
        if (muzzle == nullptr)
            return glm::vec3(0.0f);
        return muzzle->transform().transformPoint(glm::vec3(0.0f, 0.0f, 0.25f));
    }
};

TEST_F(RackFramingContentTest, EveryChapterIsTheSubjectOfEveryScene) {
    const json config = kwib();
    ASSERT_EQ(config["chapters"].size(), 160u);
    for (const json& trip : config["trips"]) {
        const std::string name = trip["scene"];
        SCOPED_TRACE(name);
        startBattleScene(name, BattleCtrl::MODE_TIAOZHAN);
        std::vector<std::string> broken;
        std::vector<float> widths;
        for (const json& row : config["chapters"]) {
            const int id = row["id"];
            loadChapter(id);
            const auto b = RackFraming::Measure(*ctrl().transJiazi(), camera());
            if (!b) {
                broken.push_back(fmt::format("{}: not measured", id));
                continue;
            }
            widths.push_back(b->width());
            const float tip = 1.0f - camera().worldToScreenPoint(barrelTip()).y / kScreen.y;
            std::vector<std::string> why;
            if (b->left < 0.1f || b->right > 0.9f)
                why.push_back(fmt::format("outside the middle 80 % ({:.3f} .. {:.3f})", b->left, b->right));
            if (b->width() < 0.2f)
                why.push_back(fmt::format("spans {:.3f} of the width", b->width()));
            if (b->top < 0.25f)
                why.push_back(fmt::format("top at {:.3f} of the height", b->top));
            if (b->bottom >= tip)
                why.push_back(fmt::format("reaches down to {:.3f}, below the barrel's tip at {:.3f}", b->bottom, tip));
            if (!why.empty())
                broken.push_back(fmt::format("{}: {}", id, fmt::join(why, ", ")));
        }
        EXPECT_TRUE(broken.empty()) << fmt::format("{} chapters break the framing: {}", broken.size(),
                                                   fmt::join(broken, "; "));
        ASSERT_FALSE(widths.empty());
        std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
        EXPECT_GE(widths[widths.size() / 2], 0.4f) << "the median chapter's share of the width";
    }
}

TEST_F(RackFramingContentTest, TheRobotFindsTheFloorAndTheHoleEndsOnTheGroundInEveryScene) {
    const json config = kwib();
    const unsigned floor = engine::Layers::mask(engine::Layers::nameToLayer("Floor"));
    for (const json& trip : config["trips"]) {
        const std::string name = trip["scene"];
        SCOPED_TRACE(name);
        BattleCtrl& c = startBattleScene(name, BattleCtrl::MODE_TIAOZHAN);
        ASSERT_NE(Tankorb::BattleTank::inst(), nullptr);
        const glm::vec3 muzzle = Tankorb::BattleTank::inst()->ammo()->transform().position();
        const engine::Camera cam = camera();
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(fmt::format("distance {}", d + 1));
            // The chapter's distance as loading a chapter sets it: the rack's place, the bounds' scale.
            c.transJiazi()->transform().setLocalPosition(c.chapterPositions[d]);
            c.transBounds()->transform().setLocalScale(c.boundScales[d]);
            engine::PhysicsWorld::current()->sync();
            const float depth = c.chapterPositions[d].z - cam.position.z;
            ASSERT_GT(depth, 0.0f);
            int noFloor = 0, lost = 0;
            for (int i = 0; i <= 20; ++i) {
                const float x = kScreen.x * float(i) / 20.0f;
                const glm::vec3 top = cam.screenToWorldPoint({x, kScreen.y, depth});
                if (!engine::PhysicsWorld::current()->raycastDown(top, 1000.0f, floor))
                    ++noFloor;
                for (int j = 0; j <= 4; ++j) {
                    const glm::vec3 aim = cam.screenToWorldPoint({x, kScreen.y * float(j) / 4.0f, depth});
                    const auto hit = engine::PhysicsWorld::current()->raycast(muzzle, aim - muzzle, 1000.0f);
                    if (!hit || !hit->collider || hit->collider->gameObject().tag() != "kwib_ground")
                        ++lost;
                }
            }
            EXPECT_EQ(noFloor, 0) << "points of the top edge without a floor under them";
            EXPECT_EQ(lost, 0) << "hole shots that meet no ground";
        }
    }
}

} // namespace
