#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleAmmo1.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "support/ShellFixture.h"

using namespace Tankorb;

namespace {

class BattleAmmo1Test : public testsupport::ShellFixture {};

// The plain shell through the whole shot: the controller fires it from the tank, it breaks the
// glass it strikes at speed and counts one broken glass; a wooden goal it strikes is knocked,
// not removed by the shell.
TEST_F(BattleAmmo1Test, FiredShellBreaksGlassAndKnocksWood) {
    writeBattleEffect("Effect_Glass_break");
    addChapter(
        901, 4, 1,
        chapterTemplate({platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                         goalNode("glass", "kwib_goal_glass", {0.12f, 0.12f, 0.12f}, {-0.4f, 0.16f, 0}),
                         goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f}, {0.4f, 0.16f, 0})}));
    startLabBook();
    startBattle();
    loadChapter(901);
    auto glass = named("glass")->handle();
    auto wood = named("wood")->handle();
    const glm::vec3 woodStart = wood->transform().position();

    fireAt(glass->transform().position());
    engine::GameObject* shell = ctrl().transPaodan()->findChild("1");
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(shell->getBehaviour<BattleAmmo1>(), nullptr);
    EXPECT_TRUE(runUntil([&] { return !glass; }, 2.0));
    EXPECT_EQ(labCount("breakGlass"), 1u);

    runUntil([&] { return ctrl().canShoot(); }, 1.0);
    fireAt(wood->transform().position());
    ASSERT_TRUE(runUntil(
        [&] { return !wood || glm::distance(wood->transform().position(), woodStart) > 0.05f; }, 2.0));
    if (wood) {
        EXPECT_EQ(wood->getBehaviour<BattleDisappear>(), nullptr) << "knocked, not broken";
    }
}

} // namespace
