// The battle at run time, in the same run as its references:
//
// - BM_BattleStepThroughEngine against BM_BattleStepRawBullet: one battle step (0.02 s) of a
//   chapter of 100 goals through the whole game (the real battle scene, BattleCtrl with the
//   chapter loaded, the goals' gravity on and a shell in flight: behaviours' fixed steps, the
//   physics world's sync, Bullet step, write-back and contacts, the chapter watcher, the frame's
//   hooks and tasks) against raw Bullet stepping the same bodies (same shapes, margins, masses,
//   placements, velocities and gravity, read from the engine's scene at the start of the timed
//   steps), both for the same number of physics steps. Target: the engine at most 1.05 x raw
//   (callgrind instructions of timedEngineSteps over timedRawBulletSteps, and wall time).
// - BM_AutoplayedChapter: a whole chapter played by the built-in player on the headless virtual
//   clock; the counter "simSecondsPerWallSecond" is game time over wall time. Target: >= 200 for
//   the 100-goal rack.
//
// - BM_HudFrameAgainstBattleStep: the battle HUD's cost per frame (the UI toolkit's update, which
//   runs its timers, transitions and tweens, and the frame's draw list, with the HUD open over the
//   100-goal chapter and a shell in flight) against one physics step of that chapter
//   (PhysicsWorld::step), both timed in the same run; the counter "hudOverStep" is their ratio.
//   Target: < 0.2.
//
// The content is made here: a temporary asset root that links the source tree's assets and adds
// the benchmark chapter and its configuration row.
#include "BenchTempDir.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/BattleAutoPlayer.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleCtrl.h"
#include "game/startup/GameBehaviours.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleUI_ChapterInfo.h"
#include "game/battle_ui/BattleUI_Guide.h"
#include "game/cash/HongbaoData.h"
#include "uikit/UiRoot.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kChapterId = 9001;
constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr float kGoal = 0.1f;
constexpr int kTimedSteps = 50;
constexpr float kDt = 0.02f;

nlohmann::json vec(float x, float y, float z) {
    return nlohmann::json::array({x, y, z});
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Ten columns of ten wooden goals on a table: 100 bodies, stable until they are hit.
nlohmann::json benchChapter() {
    nlohmann::json children = nlohmann::json::array();
    const float width = kColumns * (kGoal + 0.02f);
    children.push_back({{"name", "table"},
                        {"transform", {{"position", vec(0, 0.1f, 0)}}},
                        {"mesh", {{"type", "box"}, {"size", vec(width + 0.2f, 0.2f, 0.4f)}}},
                        {"colliders", {{{"type", "box"}, {"size", vec(width + 0.2f, 0.2f, 0.4f)}}}}});
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const float x = (c - 0.5f * (kColumns - 1)) * (kGoal + 0.02f);
            const float y = 0.2f + 0.5f * kGoal + r * (kGoal + 0.001f);
            children.push_back({{"name", fmt::format("g{}_{}", c, r)},
                                {"tag", r % 3 == 0 ? "kwib_goal_stone" : "kwib_goal_wood"},
                                {"transform", {{"position", vec(x, y, 0)}}},
                                {"mesh", {{"type", "box"}, {"size", vec(kGoal, kGoal, kGoal)}}},
                                {"rigidbody", {{"mass", 0.5}, {"useGravity", false}}},
                                {"colliders", {{{"type", "box"}, {"size", vec(kGoal, kGoal, kGoal)}}}}});
        }
    return {{"name", "chapter"}, {"children", children}};
}

// The asset root of the benchmarks: every source folder linked, except the configuration, the
// chapters and the scenes, which get the benchmark's additions.
class BenchAssets {
public:
    BenchAssets() {
        const fs::path source(TANKORB_SOURCE_ASSETS);
        const fs::path root = dir_.path();
        for (const auto& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (name == "tankorb" || name == "scenes")
                continue;
            fs::create_symlink(entry.path(), root / name);
        }
        for (const char* folder : {"tankorb", "scenes"}) {
            fs::create_directories(root / folder);
            for (const auto& entry : fs::directory_iterator(source / folder))
                if (entry.path().filename() != "kwib.json" && entry.path().filename() != "chapters")
                    fs::create_symlink(entry.path(), root / folder / entry.path().filename());
        }
        // The source chapters, linked one by one, and the benchmark's own.
        fs::create_directories(root / "tankorb/chapters");
        if (fs::is_directory(source / "tankorb/chapters"))
            for (const auto& entry : fs::directory_iterator(source / "tankorb/chapters"))
                fs::create_symlink(entry.path(), root / "tankorb/chapters" / entry.path().filename());
        writeText(root / "tankorb/chapters" / fmt::format("{}.json", kChapterId), benchChapter().dump());

        nlohmann::json kwib = nlohmann::json::parse(readText(source / "tankorb/kwib.json"));
        kwib["chapters"].push_back(
            {{"id", kChapterId}, {"fire_count", 40}, {"instance_positon", 1}, {"hard_level", 1}});
        writeText(root / "tankorb/kwib.json", kwib.dump());

        // The first battle scene, with a controller object when the scene does not carry one.
        fs::remove(root / "scenes/Tankorb_Battle1.json");
        nlohmann::json scene = nlohmann::json::parse(readText(source / "scenes/Tankorb_Battle1.json"));
        bool hasCtrl = false;
        for (const auto& o : scene["objects"])
            for (const auto& b : o.value("behaviours", nlohmann::json::array()))
                hasCtrl = hasCtrl || b.value("type", "") == "BattleCtrl";
        if (!hasCtrl)
            scene["objects"].push_back({{"name", "BattleCtrl"}, {"behaviours", {{{"type", "BattleCtrl"}}}}});
        writeText(root / "scenes/Tankorb_Battle1.json", scene.dump());
    }
    [[nodiscard]] const fs::path& root() const { return dir_.path(); }

private:
    bench::BenchTempDir dir_;
};

// A started game in the battle scene, headless; `frameSeconds` is the virtual frame length.
class BattleGame {
public:
    BattleGame(const BenchAssets& assets, double frameSeconds, unsigned long long seed = 1) {
        engine::StaticState::resetAll();
        engine::EngineConfig config;
        config.assetRoot = assets.root();
        config.headless = true;
        config.seed = seed;
        config.headlessFrameSeconds = frameSeconds;
        engine_ = std::make_unique<engine::Engine>(config);
        Tankorb::RegisterGameBehaviours();
        engine::PhysicsWorld::install(*engine_);
        Tankorb::GameCtrl::hasDetectDateTime = true;
        // The red-packet switch is read as the platform answers (off), before the start-up's
        // screen would switch the cash layer on as a test build does: no packet window opens over
        // the battle and waits for a tap.
        const bool testBuild = Tankorb::GameCtrl::isTestEnabled;
        Tankorb::GameCtrl::isTestEnabled = false;
        (void)Tankorb::HongbaoData::ReadCashSwitch({});
        Tankorb::GameCtrl::isTestEnabled = testBuild;
        engine_->scene().createObject("GameCtrl").addBehaviour<Tankorb::GameCtrl>();
        if (!Tankorb::GameCtrl::startupError().empty())
            fail(Tankorb::GameCtrl::startupError());
        Tankorb::BattleCtrl::mode = Tankorb::BattleCtrl::MODE_TIAOZHAN;
        if (auto loaded = engine_->scenes().loadScene("Tankorb_Battle1"); !loaded.ok)
            fail(loaded.error);
        if (!Tankorb::BattleCtrl::inst())
            fail("the battle scene has no BattleCtrl");
        engine_->runFrame(); // the tank arrives
    }
    ~BattleGame() {
        engine_.reset();
        engine::StaticState::resetAll();
    }
    BattleGame(const BattleGame&) = delete;
    BattleGame& operator=(const BattleGame&) = delete;

    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] Tankorb::BattleCtrl& ctrl() { return *Tankorb::BattleCtrl::inst(); }

    // The chapter in place, gravity on, and one shell flying toward the rack's middle.
    void loadChapterAndShoot() {
        ctrl().LoadChapter(kChapterId, 1);
        if (!Tankorb::BattleChapter::inst())
            fail("the benchmark chapter did not load");
        Tankorb::BattleChapter::inst()->SetGoalUseGravity();
        engine::GameObject* rack = ctrl().transJiazi();
        const glm::vec3 target = rack->transform().position() + glm::vec3(0.1f, 0.45f, 0.0f);
        const glm::vec2 viewport(engine_->renderer().screenSize());
        const glm::vec3 screen =
            engine::Camera::fromScene(engine_->scene(), viewport).worldToScreenPoint(target);
        engine_->input().injectPointerDown(screen.x, screen.y);
        engine_->runFrame();
        const int before = ctrl().ammoCount();
        ctrl().Shoot({screen.x, screen.y});
        for (int i = 0; i < 10 && ctrl().ammoCount() == before; ++i)
            engine_->runFrame();
        if (ctrl().ammoCount() == before)
            fail("the shell did not leave");
        engine_->input().injectPointerUp(screen.x, screen.y);
    }

    static void fail(const std::string& why) {
        std::fprintf(stderr, "battle_bench: %s\n", why.c_str());
        std::abort();
    }

private:
    std::unique_ptr<engine::Engine> engine_;
};

// What raw Bullet needs of a body, read from the engine's scene.
struct BodyCopy {
    engine::ColliderDef def;
    glm::vec3 scale{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 0.0f; // 0: static
    bool useGravity = true;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

// Every solid collider of the scene whose body is its own object (the benchmark's content has
// one collider per body), dynamic bodies first as the physics world adds them.
std::vector<BodyCopy> copyBodies(engine::Scene& scene) {
    std::vector<BodyCopy> dynamic, fixed;
    for (engine::Collider* c : scene.findBehaviours<engine::Collider>()) {
        if (c->isTrigger() || !c->enabled())
            continue;
        BodyCopy b;
        b.def = c->def();
        const engine::Transform& t = c->gameObject().transform();
        b.scale = t.lossyScale();
        b.position = t.position() + t.rotation() * (c->def().center * b.scale);
        b.rotation = t.rotation();
        if (engine::Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic()) {
            b.mass = rb->mass();
            b.useGravity = rb->useGravity();
            b.velocity = rb->velocity();
            b.angularVelocity = rb->angularVelocity();
            dynamic.push_back(b);
        } else {
            fixed.push_back(b);
        }
    }
    dynamic.insert(dynamic.end(), fixed.begin(), fixed.end());
    return dynamic;
}

// The timed parts of the two step benchmarks, kept out of line so that a callgrind run can count
// their instructions alone: valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*timedEngineSteps*' --toggle-collect='*timedRawBulletSteps*'.
// The engine runs frames until it has made kTimedSteps physics steps, so that both sides step
// the same number of times whatever the frame loop's accumulator held.
[[gnu::noinline]] int timedEngineSteps(engine::Engine& engine, const engine::PhysicsWorld& world) {
    const long long until = world.stepCount() + kTimedSteps;
    int frames = 0;
    for (; world.stepCount() < until; ++frames)
        engine.runFrame();
    return frames;
}

[[gnu::noinline]] void timedRawBulletSteps(btDiscreteDynamicsWorld& world) {
    for (int i = 0; i < kTimedSteps; ++i)
        world.stepSimulation(kDt, 1, kDt);
}

void BM_BattleStepThroughEngine(benchmark::State& state) {
    BenchAssets assets;
    BattleGame game(assets, kDt);
    engine::PhysicsWorld& world = *engine::PhysicsWorld::current();
    long long steps = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.loadChapterAndShoot();
        const long long before = world.stepCount();
        state.ResumeTiming();
        frames += timedEngineSteps(game.engine(), world);
        state.PauseTiming();
        steps += world.stepCount() - before;
        state.counters["bodies"] = static_cast<double>(world.objectCount());
        state.ResumeTiming();
    }
    state.counters["stepsPerIteration"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["stepsPerFrame"] = frames > 0 ? static_cast<double>(steps) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BattleStepThroughEngine)->Unit(benchmark::kMillisecond);

void BM_BattleStepRawBullet(benchmark::State& state) {
    BenchAssets assets;
    BattleGame game(assets, kDt);
    game.loadChapterAndShoot();
    const std::vector<BodyCopy> copies = copyBodies(game.engine().scene());
    const glm::vec3 gravity = engine::PhysicsWorld::current()->gravity();
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                               solver.get(), config.get());
        world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btDefaultMotionState>> motions;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (const BodyCopy& b : copies) {
            float inner = 0.0f;
            std::unique_ptr<btCollisionShape> shape;
            if (b.def.shape == engine::ColliderShape::Sphere) {
                const float r = b.def.radius * std::max({b.scale.x, b.scale.y, b.scale.z});
                inner = r;
                shape = std::make_unique<btSphereShape>(r);
            } else {
                const glm::vec3 half = 0.5f * b.def.size * b.scale;
                inner = std::min({half.x, half.y, half.z});
                shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
                shape->setMargin(std::min(0.04f, 0.1f * inner));
            }
            btVector3 inertia(0, 0, 0);
            if (b.mass > 0.0f)
                shape->calculateLocalInertia(b.mass, inertia);
            btTransform t(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                          btVector3(b.position.x, b.position.y, b.position.z));
            motions.push_back(std::make_unique<btDefaultMotionState>(t));
            btRigidBody::btRigidBodyConstructionInfo info(b.mass, motions.back().get(), shape.get(), inertia);
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            if (b.mass > 0.0f) {
                body->setCcdMotionThreshold(inner);
                body->setCcdSweptSphereRadius(0.9f * inner);
                body->setLinearVelocity(btVector3(b.velocity.x, b.velocity.y, b.velocity.z));
                body->setAngularVelocity(
                    btVector3(b.angularVelocity.x, b.angularVelocity.y, b.angularVelocity.z));
            }
            if (!b.useGravity)
                body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            world->addRigidBody(body.get());
            if (!b.useGravity)
                body->setGravity(btVector3(0, 0, 0));
            bodies.push_back(std::move(body));
            shapes.push_back(std::move(shape));
        }
        state.ResumeTiming();
        timedRawBulletSteps(*world);
        state.PauseTiming();
        state.counters["bodies"] = static_cast<double>(bodies.size());
        for (auto& body : bodies)
            world->removeRigidBody(body.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BattleStepRawBullet)->Unit(benchmark::kMillisecond);

// Argument: the chapter id (kChapterId: the benchmark's 100-goal rack; others: the content's).
void BM_AutoplayedChapter(benchmark::State& state) {
    BenchAssets assets;
    const int chapterId = static_cast<int>(state.range(0));
    double gameSeconds = 0.0, wallSeconds = 0.0;
    int victories = 0, shots = 0;
    unsigned long long seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BattleGame>(assets, 1.0 / 60.0, seed++);
        // The HUD loads the chapter and takes the player's touches; no tutorial step covers it.
        Tankorb::BattleUI_ChapterInfo::forceChapterId = chapterId;
        Tankorb::BattleUI_Guide::stepsEnabled = false;
        Tankorb::TankorbUI::ShowBattleUI(1);
        auto outcome = std::make_shared<Tankorb::BattleAutoPlayer::Outcome>();
        Tankorb::BattleAutoPlayer::Settings settings;
        settings.chapterId = chapterId;
        settings.seed = seed;
        game->engine()
            .scene()
            .createObject("BattleAutoPlayer")
            .addBehaviour<Tankorb::BattleAutoPlayer>(settings, outcome);
        const double startGame = game->engine().time().time();
        state.ResumeTiming();
        const auto wallStart = std::chrono::steady_clock::now();
        game->engine().run(600.0);
        const auto wallEnd = std::chrono::steady_clock::now();
        state.PauseTiming();
        gameSeconds += game->engine().time().time() - startGame;
        wallSeconds += std::chrono::duration<double>(wallEnd - wallStart).count();
        if (!outcome->error.empty()) {
            state.SkipWithError(outcome->error.c_str());
            state.ResumeTiming();
            break;
        }
        victories += outcome->verdict == "victory" ? 1 : 0;
        shots += outcome->shots;
        game.reset();
        Tankorb::BattleUI_ChapterInfo::forceChapterId = 0;
        state.ResumeTiming();
    }
    state.counters["simSecondsPerWallSecond"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["gameSecondsPerChapter"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["shotsPerChapter"] = static_cast<double>(shots) / static_cast<double>(state.iterations());
    state.counters["victories"] = victories;
}
BENCHMARK(BM_AutoplayedChapter)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(kChapterId)
    ->Arg(1)
    ->Arg(30)
    ->Arg(60);

void BM_HudFrameAgainstBattleStep(benchmark::State& state) {
    BenchAssets assets;
    BattleGame game(assets, kDt);
    // The HUD as a scene load opens it; its sequencer's first chapter is replaced by the
    // benchmark's.
    Tankorb::TankorbUI::createBattleScreen(1);
    if (!Tankorb::BattleUI::inst())
        BattleGame::fail("no HUD");
    engine::PhysicsWorld& world = *engine::PhysicsWorld::current();
    uikit::UiRoot& root = uikit::UiRoot::inst();
    using Clock = std::chrono::steady_clock;
    double hudSeconds = 0.0, stepSeconds = 0.0;
    long long frames = 0;
    int sinceLoad = kTimedSteps;
    for (auto _ : state) {
        if (sinceLoad >= kTimedSteps) { // a fresh rack now and then: the same work in every round
            game.loadChapterAndShoot();
            sinceLoad = 0;
        }
        const auto t0 = Clock::now();
        root.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(root.buildDrawList());
        const auto t1 = Clock::now();
        world.step(kDt);
        const auto t2 = Clock::now();
        const double hud = std::chrono::duration<double>(t1 - t0).count();
        hudSeconds += hud;
        stepSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(hud);
        ++frames;
        ++sinceLoad;
    }
    state.counters["hudMicrosPerFrame"] = 1e6 * hudSeconds / static_cast<double>(frames);
    state.counters["stepMicros"] = 1e6 * stepSeconds / static_cast<double>(frames);
    state.counters["hudOverStep"] = stepSeconds > 0.0 ? hudSeconds / stepSeconds : 0.0;
    state.counters["drawCommands"] = static_cast<double>(root.drawList().size());
}
BENCHMARK(BM_HudFrameAgainstBattleStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
