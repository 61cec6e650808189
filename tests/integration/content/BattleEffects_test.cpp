// Checks of the battle effects that tools/chapgen/effectgen.py writes under
// assets/tankorb/effects_battle/ (and of its general effects under assets/tankorb/effects/): they are the generator's output, every effect the battle code
// names exists and emits, effects that the battle lets vanish after a time are done by then, and
// the muzzle flashes blow along the barrel.
#include "support/EngineFixture.h"

#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "game/core/AssetNames.h"
#include "game/startup/GameBehaviours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string instead of failing. In the comparison
// below, a generated effect with content but no committed copy therefore shows up as a difference.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Relies on the macro naming the assets directory without a trailing slash: parent_path() of
// "x/assets" is "x", but of "x/assets/" it is "x/assets" again.
fs::path sourceRoot() {
    return fs::path(TANKORB_SOURCE_ASSETS).parent_path();
}

// The effects of the battle and how long the battle lets each live before it is destroyed
// (0: as long as its holder, so it may loop): muzzle flashes and explosions vanish after
// BattleCtrl::durationDisappear (2 s), the clearing effects with their goal after
// ammo5ClearDuration (0.5 s), the robot's arrival after 3 s; the HUD's victory burst vanishes
// after durationDisappear too, its skill button's shimmer shows while the skill is armed.
const std::map<std::string, double> kEffects = {
    {"Effect_Tank_fire_0", 2.0},     {"Effect_Tank_fire_1", 2.0}, {"Effect_Tank_fire_2", 2.0},
    {"Effect_Tank_fire_3", 2.0},     {"Effect_Tank_fire_4", 2.0}, {"Effect_Tank_fire_5", 2.0},
    {"Effect_Tank_fire_6", 2.0},     {"Effect_Tank_fire_7", 2.0}, {"Effect_Ammo_2_explosion", 2.0},
    {"Effect_Bomb_explosion", 2.0},  {"Effect_Glass_break", 2.0}, {"Effect_Ammo_5_dis", 0.5},
    {"Effect_Ammo_5_dis2", 0.5},     {"Robot_enter", 3.0},        {"Effect_Skill_Hole_Pre", 0.0},
    {"Effect_Skill_Robot_Pre", 0.0}, {"Effect_Skill_Hole", 0.0},  {"Effect_Skill_Robot", 0.0},
    {"Effect_Victory", 2.0},         {"Effect_Skill_button", 0.0},
};

// Gives the resource name without an extension, so "Robot_enter" becomes
// "tankorb/effects_battle/Robot_enter".
std::string effectPath(const std::string& name) {
    return "tankorb/effects_battle/" + name;
}

// Runs the generator into a scratch directory and compares both ways: each file it writes must
// equal the committed one byte for byte, and each committed entry of the two effect folders must
// be among the files written. The second half catches effects that were added by hand or that the
// generator has dropped.
TEST(EffectGenerator, CommittedEffectsAreWhatTheGeneratorWrites) {
    const fs::path script = sourceRoot() / "tools" / "chapgen" / "effectgen.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    // Comes after the script's existence check, so a missing script fails even on a machine
    // without Python.
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    // The process id keeps test processes that run at the same time out of each other's output.
    const fs::path out = fs::temp_directory_path() / fmt::format("tankorb-effectgen-{}", ::getpid());
    // Clears what an aborted run with the same process id may have left, which would otherwise
    // count as freshly written.
    fs::remove_all(out);
    const std::string command = "python3 '" + script.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path assets(TANKORB_SOURCE_ASSETS);
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file())
            continue;
        // Relative to the output root and with forward slashes, the path serves both to find the
        // committed twin under assets and as the key for the reverse check.
        const std::string relative = fs::relative(entry.path(), out).generic_string();
        written.insert(relative);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full, as
        // EXPECT_EQ would.
        EXPECT_TRUE(readFile(entry.path()) == readFile(assets / relative))
            << "assets/" << relative << " differs from tools/chapgen/effectgen.py: run the generator";
    }
    fs::remove_all(out);
    size_t battleEffects = 0;
    for (const std::string& relative : written)
        battleEffects += relative.starts_with("tankorb/effects_battle/") ? 1 : 0;
    // The generator writes the general effects too, so only paths in the battle folder are
    // counted. A new battle effect needs a row in kEffects or this count fails.
    EXPECT_EQ(battleEffects, kEffects.size());
    // The general effects come from the same generator.
    for (const char* folder : {"effects_battle", "effects"})
        for (const auto& entry : fs::directory_iterator(assets / "tankorb" / folder))
            EXPECT_TRUE(written.count(fs::relative(entry.path(), assets).generic_string()))
                << entry.path() << " is not written by the generator";
}

class BattleEffectsTest : public testsupport::EngineFixture {
protected:
    // Set in the constructor because gtest runs that before SetUp(), so the flag is in place when
    // the base fixture starts.
    BattleEffectsTest() { useSourceAssets = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        Tankorb::RegisterGameBehaviours();
        engine::ParticleEffect::registerBehaviour();
    }

    // Returns null after recording a non-fatal failure when the template is missing or does not
    // load, so callers must check the pointer before using it.
    engine::GameObject* spawn(const std::string& name) {
        auto load = engine().resources().tryLoadTemplate(effectPath(name));
        EXPECT_TRUE(load.value) << name << ": " << (load.missing() ? "missing" : load.error);
        return load.value ? &scene().instantiate(*load.value) : nullptr;
    }

    // Sums over all emitters of the effect, so one emitter with particles is enough to make the
    // count positive.
    static size_t liveParticles(engine::GameObject& effect) {
        size_t n = 0;
        for (engine::ParticleEffect* e : effect.getBehavioursInChildren<engine::ParticleEffect>())
            n += e->particles().size();
        return n;
    }
};

TEST_F(BattleEffectsTest, EveryEffectTheBattleCodeNamesExists) {
    // The battle asks for its effects by the registry's names: the fixed ones of the battle-effect
    // folder and every muzzle flash.
    std::set<std::string> named;
    for (const Tankorb::AssetNames::Name& n : Tankorb::AssetNames::Fixed())
        if (n.folder == Tankorb::AssetNames::Folder::BattleEffects)
            named.insert(std::string(n.name));
    for (int band = 0; band < Tankorb::AssetNames::TANK_FIRE_BANDS; ++band)
        named.insert(Tankorb::AssetNames::TankFireEffect(band));
    // Guards the loop below, which would pass without checking anything if the registry gave no
    // names.
    EXPECT_GE(named.size(), 8u) << "the battle names its effects";
    for (const std::string& name : named) {
        // The check runs one way only: kEffects may list effects that the registry does not name,
        // but not the reverse.
        EXPECT_TRUE(kEffects.count(name)) << name << " is named by the battle but not listed here";
        EXPECT_FALSE(engine().resources().tryLoadTemplate(effectPath(name)).missing()) << name;
    }
}

TEST_F(BattleEffectsTest, EveryEffectEmitsAndTheOnesThatVanishAreDoneInTime) {
    for (const auto& [name, lifetime] : kEffects) {
        SCOPED_TRACE(name);
        engine::GameObject* effect = spawn(name);
        ASSERT_NE(effect, nullptr);
        // These pointers are used again after the simulated time has run, so the effect must stay
        // in the scene until the end of the loop body.
        auto emitters = effect->getBehavioursInChildren<engine::ParticleEffect>();
        ASSERT_FALSE(emitters.empty());
        runSeconds(0.1);
        EXPECT_GT(liveParticles(*effect), 0u) << "particles show at once";
        if (lifetime > 0) {
            for (engine::ParticleEffect* e : emitters)
                EXPECT_FALSE(e->settings.loop)
                    << e->gameObject().name() << " must end before it is destroyed";
            // The first 0.1 s has already run, so a 2.0 s effect gets 1.9 s more and is judged at
            // its full lifetime.
            runSeconds(lifetime - 0.1);
            for (engine::ParticleEffect* e : emitters)
                EXPECT_TRUE(e->finished())
                    << e->gameObject().name() << " still runs after " << lifetime << " s";
        } else {
            runSeconds(3.0);
            EXPECT_GT(liveParticles(*effect), 0u) << "a held effect keeps going while it is held";
        }
        scene().destroyImmediate(*effect);
    }
}

TEST_F(BattleEffectsTest, MuzzleFlashesBlowAlongTheBarrelWhateverWayItPoints) {
    for (int i = 0; i < 8; ++i) {
        // Unturned, a quarter turn about y and a 25 degree tilt about x: an effect that blew in a
        // fixed world direction could not follow all three.
        for (glm::vec3 yaw : {glm::vec3(0), glm::vec3(0, 90, 0), glm::vec3(-25, 0, 0)}) {
            SCOPED_TRACE(fmt::format("Effect_Tank_fire_{} turned {},{},{}", i, yaw.x, yaw.y, yaw.z));
            engine::GameObject* flash = spawn(fmt::format("Effect_Tank_fire_{}", i));
            ASSERT_NE(flash, nullptr);
            flash->transform().setEulerAngles(yaw);
            const glm::vec3 forward = flash->transform().forward();
            runSeconds(0.05);
            engine::GameObject* flame = flash->find("flame");
            ASSERT_NE(flame, nullptr);
            // A reference into the emitter, valid only until the flash is destroyed at the end of
            // the loop body.
            const auto& particles = flame->getBehaviour<engine::ParticleEffect>()->particles();
            ASSERT_FALSE(particles.empty());
            glm::vec3 mean(0.0f);
            for (const engine::Particle& p : particles)
                mean += glm::normalize(p.velocity);
            mean /= float(particles.size());
            // The mean of unit directions dotted with the unit forward vector is the average
            // cosine of the spread. Half the particles straight ahead and half at 60 degrees give
            // (1 + 0.5) / 2 = 0.75 and fail; 0.9 corresponds to about 26 degrees.
            EXPECT_GT(glm::dot(mean, forward), 0.9f);
            scene().destroyImmediate(*flash);
        }
    }
}

TEST_F(BattleEffectsTest, TheSkillRobotIsBuiltOfPrimitives) {
    engine::GameObject* robot = spawn("Effect_Skill_Robot");
    ASSERT_NE(robot, nullptr);
    int meshes = 0;
    // An explicit stack walks the whole hierarchy, so meshes on nested children count as well; the
    // visiting order does not matter.
    std::vector<engine::GameObject*> stack{robot};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        meshes += o->data().contains("mesh");
        for (engine::GameObject* c : o->children())
            stack.push_back(c);
    }
    EXPECT_GE(meshes, 10);
}

} // namespace
