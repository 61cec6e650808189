// Checks of the battle content that tools/battlegen writes under assets/: every battle scene,
// tank and shell template loads through the engine with physics, carries the named nodes the
// battle looks up, stands on a working ground, is seen by its camera, and is exactly what the
// generator writes. A render check draws Tankorb_Battle1 with tank 1 through OpenGL.
#include "support/EngineFixture.h"
#include "support/WindowFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleCtrl.h"
#include "game/startup/GameBehaviours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// World height of the floor's upper face. Resting shells, track bottoms and muzzle heights are all
// measured from it, so moving the ground in the scenes means changing it here.
constexpr float kGroundTop = -0.3f;
// A new kind has to be added here and to the case table of the shell test, which compares the two
// sizes; the generator test also counts one file for each entry.
const std::vector<int> kShellKinds = {1, 2, 3, 4, 5, 10, 11};

// Binary mode keeps the bytes as they are for the comparison with the generator's output. A file
// that cannot be opened gives an empty string, which shows up there as a difference and makes
// json::parse throw in kwib().
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

json kwib() {
    return json::parse(readFile(fs::path(TANKORB_SOURCE_ASSETS) / "tankorb" / "kwib.json"));
}

// The id is padded to two digits and the extension left off: 1 gives tankorb/tanks/01. Code that
// reads the file itself adds ".json".
std::string tankPath(int id) {
    return fmt::format("tankorb/tanks/{:02d}", id);
}

// Runs the engine on the source assets with a physics world installed. Tests load a scene or
// instantiate a template, then either call syncPhysics() to look at colliders and bodies at once
// or let time run with runSeconds().
class BattleContentTest : public testsupport::EngineFixture {
protected:
    // Set in the constructor so that it is in place before EngineFixture::SetUp runs.
    BattleContentTest() { useSourceAssets = true; }

    void SetUp() override {
        EngineFixture::SetUp();
        Tankorb::RegisterGameBehaviours(); // the physics parts and the scenes' BattleCtrl
        // The world can only be installed once the base SetUp has made the engine, hence a pointer
        // filled in here and not a reference member.
        world_ = &engine::PhysicsWorld::install(engine());
    }

    // Turns the collider and body definitions of the scene into behaviours, as a step would.
    void syncPhysics() { world_->sync(); }

    void loadScene(const std::string& name) {
        auto result = engine().scenes().loadScene(name);
        ASSERT_TRUE(result.ok) << name << ": " << result.error;
    }

    // Returns a reference, so gtest's ASSERT macros, which need a void function, cannot be used.
    // The EXPECT records the reason and the exception ends the test before an empty template is
    // used.
    engine::GameObject& instantiate(const std::string& path, engine::GameObject* parent = nullptr) {
        auto load = engine().resources().tryLoadTemplate(path);
        EXPECT_TRUE(load.value) << path << ": " << (load.missing() ? "missing" : load.error);
        if (!load.value)
            throw std::runtime_error("no template " + path);
        return scene().instantiate(*load.value, parent);
    }

    // Parsed anew for each test, as gtest builds a new fixture object every time, and const so
    // that a test's lookups cannot add keys to it.
    const json config = kwib();

private:
    engine::PhysicsWorld* world_ = nullptr;
};

TEST_F(BattleContentTest, EveryFortressSceneLoadsWithItsAnchorsCameraAndLight) {
    ASSERT_EQ(config["trips"].size(), 6u);
    for (const json& trip : config["trips"]) {
        const std::string name = trip["scene"];
        SCOPED_TRACE(name);
        loadScene(name);
        engine::GameObject* env = scene().find("changjing");
        ASSERT_NE(env, nullptr);
        EXPECT_EQ(env->parent(), nullptr) << "the environment is a scene root";
        EXPECT_NEAR(glm::length(env->transform().position()), 0.0f, 1e-6f) << "at the world origin";
        // These paths are looked up from the environment node, not from the scene root.
        for (const char* anchor : {"tank", "tank/tankPos", "tank/paodanPos", "jiazi", "bounds"})
            EXPECT_NE(env->find(anchor), nullptr) << "anchor " << anchor;
        ASSERT_NE(scene().findByName("Main Camera"), nullptr);
        ASSERT_NE(scene().findByName("Directional Light"), nullptr);
        engine::GameObject* ctrl = scene().findByName("BattleCtrl");
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->parent(), nullptr) << "the controller is a scene root";
        EXPECT_NE(ctrl->getBehaviour<Tankorb::BattleCtrl>(), nullptr);
        // The shared instance must be the controller of the scene just loaded; one left over from
        // the previous fortress in the loop would fail here.
        EXPECT_EQ(Tankorb::BattleCtrl::inst(), ctrl->getBehaviour<Tankorb::BattleCtrl>());
        EXPECT_TRUE(scene().findByName("Directional Light")->data()["components"].contains("light"));
        EXPECT_FALSE(logged("Physics of")) << "every collider and body definition is well formed";
    }
}

TEST_F(BattleContentTest, GroundIsOnFloorWithABoxColliderThatHoldsAShell) {
    const int floor = engine::Layers::nameToLayer("Floor");
    for (const json& trip : config["trips"]) {
        const std::string name = trip["scene"];
        SCOPED_TRACE(name);
        loadScene(name);
        // No step has run since the load, so without this call the ground would have no Collider
        // behaviours to count.
        syncPhysics();
        int grounds = 0;
        // Other objects carry the same tag, so the layer decides which one is the floor, and
        // exactly one may be left.
        for (engine::GameObject* g : scene().findAllWithTag("kwib_ground")) {
            if (g->layer() != floor)
                continue; // the bounds' walls end flights; the floor is what goals stand on
            ++grounds;
            auto colliders = g->getBehaviours<engine::Collider>();
            ASSERT_EQ(colliders.size(), 1u);
            EXPECT_EQ(colliders[0]->def().shape, engine::ColliderShape::Box);
            EXPECT_FALSE(colliders[0]->isTrigger());
        }
        EXPECT_EQ(grounds, 1) << "one ground on the layer Floor";

        // A shell dropped over the rack's places comes to rest on the ground's top.
        engine::GameObject& shell = instantiate("tankorb/ammos/1");
        // The drop is half a unit, from 0.2 down to the ground's top at -0.3, and three seconds
        // leave time to settle.
        shell.transform().setPosition({0.2f, 0.2f, 4.0f});
        runSeconds(3.0);
        const float radius = shell.getBehaviour<engine::Collider>()->def().radius;
        // A sphere at rest has its centre one radius above the ground: with a radius of 0.03 that
        // is -0.27. The check on z makes sure the shell has not rolled off down the lane.
        EXPECT_NEAR(shell.transform().position().y, kGroundTop + radius, 0.02f);
        EXPECT_NEAR(shell.transform().position().z, 4.0f, 0.1f);
    }
}

TEST_F(BattleContentTest, CameraSeesTheTankAndTheRackAtEveryDistance) {
    // A portrait screen of 9:16, in pixels. Screen y grows upwards here, so a smaller y is lower
    // on the screen.
    const glm::vec2 viewport(540, 960);
    for (const json& trip : config["trips"]) {
        const std::string name = trip["scene"];
        SCOPED_TRACE(name);
        loadScene(name);
        engine::Camera camera = engine::Camera::fromScene(scene(), viewport);
        EXPECT_LT(camera.forward().y, 0.0f) << "the camera looks down the lane";
        engine::GameObject* env = scene().find("changjing");
        ASSERT_NE(env, nullptr);
        engine::GameObject& tank = instantiate(tankPath(1), env->find("tank/tankPos"));
        // A quarter unit ahead of the muzzle point lies the barrel's visible tip; the tank test
        // checks that the two agree.
        const glm::vec3 tip = tank.find("a/b/ammo")->transform().transformPoint({0, 0, 0.25f});
        const glm::vec3 turret = tank.find("a")->transform().position();
        // The rack's places for chapter distances 1, 2 and 3, relative to the environment.
        for (glm::vec3 rack : {glm::vec3(0, -0.3f, 3), glm::vec3(0, -0.3f, 5), glm::vec3(0, -0.3f, 8)}) {
            // For the rack at z = 3 the points are its low middle (0, -0.2, 3) and the two upper
            // corners (-0.6, 0.3, 3) and (0.6, 0.3, 3). If these are in view, so is the space
            // between them.
            for (glm::vec3 p : {rack + glm::vec3(0, 0.1f, 0), rack + glm::vec3(-0.6f, 0.6f, 0),
                                rack + glm::vec3(0.6f, 0.6f, 0), tip, turret}) {
                glm::vec3 s = camera.worldToScreenPoint(p);
                // Depth is checked apart from x and y because a point behind the camera can still
                // project to a place inside the viewport.
                EXPECT_GT(s.z, 0.0f) << "in front of the camera";
                EXPECT_TRUE(s.x > 0 && s.x < viewport.x && s.y > 0 && s.y < viewport.y)
                    << "point " << p.x << "," << p.y << "," << p.z << " at " << s.x << "," << s.y;
            }
            // The tank stands in the foreground below the rack.
            EXPECT_LT(camera.worldToScreenPoint(tip).y, camera.worldToScreenPoint(rack + glm::vec3(0, 0.1f, 0)).y);
        }
        scene().destroyImmediate(tank);
    }
}

// Sky colour, ground colour and scenery are turned into text and put in sets. Two equal fortresses
// would collapse into one entry, so each set must end up as large as the list of trips.
TEST_F(BattleContentTest, FortressesLookDifferent) {
    std::set<std::string> skies, grounds, sceneries;
    for (const json& trip : config["trips"]) {
        const std::string name = trip["scene"];
        loadScene(name);
        skies.insert(scene().findByName("Main Camera")->data()["components"]["camera"]["clearColor"].dump());
        grounds.insert(scene().find("changjing/ground")->data()["material"]["color"].dump());
        engine::GameObject* scenery = scene().find("changjing/scenery");
        ASSERT_NE(scenery, nullptr) << name;
        EXPECT_GE(scenery->children().size(), 5u) << name;
        std::string names;
        // The separator keeps different lists apart: "ab", "c" and "a", "bc" would otherwise join
        // to the same text. The order of the children counts as well.
        for (engine::GameObject* c : scenery->children())
            names += c->name() + ";";
        sceneries.insert(names);
    }
    EXPECT_EQ(skies.size(), config["trips"].size());
    EXPECT_EQ(grounds.size(), config["trips"].size());
    EXPECT_EQ(sceneries.size(), config["trips"].size());
}

// The battle tilts the tank's stand by tank id (nose up); each tank is built for its tilt.
float standTilt(int id) {
    // Ids outside the two ranges, such as 1 to 3 or 17 to 21, fall through to -25. These angles
    // have to match the battle's own, since the level checks below hold only for the tilt a tank
    // is built for.
    if (id >= 4 && id <= 16)
        return -20.0f;
    if (id >= 22 && id <= 25)
        return -15.0f;
    return -25.0f;
}

// A mesh's enclosing box in its own frame (half extents).
glm::vec3 meshHalf(const engine::GameObject& o) {
    const json& m = o.data()["mesh"];
    // The form of the size depends on the type: three numbers for a box, a single number for a
    // sphere, and width and height for the other meshes.
    const json& size = m["size"];
    if (m["type"] == "box")
        return 0.5f * glm::vec3(size[0].get<float>(), size[1].get<float>(), size[2].get<float>());
    if (m["type"] == "sphere")
        return glm::vec3(0.5f * size.get<float>());
    // The height runs along the local y axis and the width serves for both x and z: a size of
    // [0.1, 0.8] gives (0.05, 0.4, 0.05).
    return glm::vec3(0.5f * size[0].get<float>(), 0.5f * size[1].get<float>(), 0.5f * size[0].get<float>());
}

// Places every tank in turn on the same stand and measures it in world space. The order of the
// table matters, as each tank's length is compared with the one before.
TEST_F(BattleContentTest, EveryTankHasTurretBarrelAndMuzzleAheadOfIt) {
    ASSERT_EQ(config["tanks"].size(), 40u);
    loadScene("Tankorb_Battle1");
    engine::GameObject* stand = scene().find("changjing/tank/tankPos");
    ASSERT_NE(stand, nullptr);
    std::set<std::string> texts;
    float lastLength = 0.0f;
    for (const json& row : config["tanks"]) {
        const int id = row["id"];
        SCOPED_TRACE(tankPath(id));
        // The tilt is set before the tank is placed and measured; with another tank's angle the
        // hull and barrel would not come out level.
        stand->transform().setLocalEulerAngles({standTilt(id), 0.0f, 0.0f});
        engine::GameObject& tank = instantiate(tankPath(id), stand);
        engine::GameObject* turret = tank.findChild("a");
        ASSERT_NE(turret, nullptr);
        engine::GameObject* barrel = turret->findChild("b");
        ASSERT_NE(barrel, nullptr);
        engine::GameObject* muzzle = barrel->findChild("ammo");
        ASSERT_NE(muzzle, nullptr);
        const glm::vec3 m = muzzle->transform().position(), a = turret->transform().position();
        EXPECT_GT(m.z, a.z + 0.1f) << "the muzzle is ahead of the turret";
        // With the ground's top at -0.3 the muzzle has to lie between 0.2 and 0.6 in world height.
        EXPECT_GT(m.y, kGroundTop + 0.5f) << "above the hull";
        EXPECT_LT(m.y, kGroundTop + 0.9f) << "and not much higher";
        // Built level inside the stand's tilt: hull and barrel level, shells leave straight ahead.
        EXPECT_NEAR(glm::dot(muzzle->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
        engine::GameObject* hull = tank.find("body/hull");
        ASSERT_NE(hull, nullptr);
        EXPECT_NEAR(glm::dot(hull->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f) << "the hull stands level";
        engine::GameObject* track = tank.find("body/track L");
        ASSERT_NE(track, nullptr);
        // Going straight down by half the height finds the underside only because the track stands
        // level.
        const float trackBottom = track->transform().position().y - meshHalf(*track).y;
        EXPECT_NEAR(trackBottom, kGroundTop, 0.01f) << "on the ground";
        // About 2 units long, the kick of 0.2 a tenth of it; later tanks are not smaller.
        const float length = 2.0f * meshHalf(*track).z;
        EXPECT_GE(length, 1.8f);
        EXPECT_LE(length, 2.2f);
        // Equal lengths pass, a shorter tank later in the table fails. The first is compared with
        // 0.
        EXPECT_GE(length, lastLength);
        lastLength = length;
        // The flash, put at the muzzle point's forward x 0.25, shows at the barrel's tip.
        engine::GameObject* brake = barrel->findChild("brake");
        ASSERT_NE(brake, nullptr);
        // The brake's long axis is its local y, so the +y end of the mesh is the front tip of the
        // barrel.
        const glm::vec3 tip = brake->transform().transformPoint({0, meshHalf(*brake).y, 0});
        EXPECT_LT(glm::distance(muzzle->transform().transformPoint({0, 0, 0.25f}), tip), 0.01f);
        // Kicked back by the recoil, the barrel's tail stays inside the turret.
        engine::GameObject* shell = turret->find("turret/shell");
        engine::GameObject* tube = barrel->findChild("tube1");
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(tube, nullptr);
        // Kept so that the barrel can be put back after the recoil pose.
        const glm::vec3 rest = barrel->transform().localPosition();
        barrel->transform().setLocalPosition(rest - glm::vec3(0, 0, 0.2f));
        // The opposite end, at -y of the first tube, is the rear of the barrel. It is measured
        // with the barrel moved back.
        const glm::vec3 tail = tube->transform().transformPoint({0, -meshHalf(*tube).y, 0});
        // Takes the tail from world space into the turret shell's own frame, where its enclosing
        // box is aligned with the axes and a comparison per axis is enough. The w of 1 makes the
        // matrix apply its translation to the point.
        const glm::vec3 inShell =
            glm::vec3(glm::inverse(shell->transform().localToWorldMatrix()) * glm::vec4(tail, 1.0f));
        const glm::vec3 half = meshHalf(*shell);
        EXPECT_TRUE(std::abs(inShell.x) <= half.x && std::abs(inShell.y) <= half.y && std::abs(inShell.z) <= half.z)
            << "the tail at " << inShell.x << ", " << inShell.y << ", " << inShell.z << " of the turret";
        barrel->transform().setLocalPosition(rest);
        EXPECT_EQ(muzzle->getBehaviourInChildren<engine::Collider>(), nullptr);
        EXPECT_EQ(tank.getBehaviourInChildren<engine::Collider>(), nullptr)
            << "no collider on the tank, so shells leave the barrel freely";
        // The whole template text goes into the set, so two tanks with identical files would leave
        // it one entry short.
        texts.insert(readFile(fs::path(TANKORB_SOURCE_ASSETS) / (tankPath(id) + ".json")));
        scene().destroyImmediate(tank);
    }
    EXPECT_EQ(texts.size(), config["tanks"].size()) << "every tank is built differently";
}

// Checks the bodies of each shell kind as they are built, then lets them fall for half a second.
// No battle scene is loaded, so there is no ground to stop them.
TEST_F(BattleContentTest, ShellTemplatesAreFallingSphereBodies) {
    struct Case {
        int kind;
        std::vector<std::string> bodies; // paths of the bodies below the root ("" the root)
    };
    // Kind 4 is the exception: its bodies are the two children "1" and "2" and the root has none.
    // An empty path stands for the root itself.
    const std::vector<Case> cases = {{1, {""}}, {2, {""}},  {3, {""}}, {4, {"1", "2"}},
                                     {5, {""}}, {10, {""}}, {11, {""}}};
    ASSERT_EQ(cases.size(), kShellKinds.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("shell kind {}", c.kind));
        engine::GameObject& shell = instantiate(fmt::format("tankorb/ammos/{}", c.kind));
        shell.transform().setPosition({0, 5, 0});
        syncPhysics();
        // Filled in the order of c.bodies, so the same index finds a body's starting height after
        // the fall.
        std::vector<float> start;
        for (const std::string& path : c.bodies) {
            engine::GameObject* body = path.empty() ? &shell : shell.find(path);
            ASSERT_NE(body, nullptr) << "body " << path;
            auto* rb = body->getBehaviour<engine::Rigidbody>();
            auto* col = body->getBehaviour<engine::Collider>();
            ASSERT_NE(rb, nullptr);
            ASSERT_NE(col, nullptr);
            EXPECT_EQ(col->def().shape, engine::ColliderShape::Sphere);
            // The bounds are in world units before any scaling of the object: a radius of 0.02 to
            // 0.05.
            EXPECT_GE(col->def().radius, 0.02f);
            EXPECT_LE(col->def().radius, 0.05f) << "smaller than the goals";
            EXPECT_GT(rb->mass(), 0.0f);
            start.push_back(body->transform().position().y);
        }
        if (c.kind == 4) {
            EXPECT_EQ(shell.getBehaviour<engine::Rigidbody>(), nullptr) << "the root is no body";
        }
        if (c.kind == 5) {
            // Asserted first, because the next check reads element 0 of the list.
            ASSERT_FALSE(shell.children().empty());
            EXPECT_TRUE(shell.children()[0]->data().contains("mesh"))
                << "the visible part is the first child";
        }
        runSeconds(0.5);
        for (size_t i = 0; i < c.bodies.size(); ++i) {
            engine::GameObject* body = c.bodies[i].empty() ? &shell : shell.find(c.bodies[i]);
            // Under ordinary gravity a free fall of 0.5 seconds covers about 1.2 units, so a drop
            // of 0.5 leaves a wide margin.
            EXPECT_LT(body->transform().position().y, start[i] - 0.5f) << "falls under gravity";
        }
        scene().destroyImmediate(shell);
    }
}

// Runs the generator into an empty temporary folder and compares both ways: each file it writes
// must equal the committed one, and the tank and shell folders may hold nothing else. It needs no
// engine, hence no fixture.
TEST(BattleContentGenerator, CommittedAssetsAreWhatTheGeneratorWrites) {
    const fs::path root = fs::path(TANKORB_SOURCE_ASSETS).parent_path();
    const fs::path script = root / "tools" / "battlegen" / "battlegen.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    // The process id keeps test runs going on at the same time apart; a folder left by an earlier
    // process with the same id is cleared first, as its old files would be counted as written.
    const fs::path out = fs::temp_directory_path() / fmt::format("tankorb-battlegen-{}", ::getpid());
    fs::remove_all(out);
    // The quotes keep paths with spaces in one piece for the shell.
    const std::string command = "python3 '" + script.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const fs::path assets(TANKORB_SOURCE_ASSETS);
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file())
            continue;
        // Forward slashes on every platform, in the same form as the lookups in the folder check
        // at the end.
        const std::string relative = fs::relative(entry.path(), out).generic_string();
        written.insert(relative);
        EXPECT_EQ(readFile(entry.path()), readFile(assets / relative))
            << "assets/" << relative << " differs from tools/battlegen/battlegen.py: run the generator";
    }
    fs::remove_all(out);
    const json config = kwib();
    // One file for each fortress, tank and shell kind: with 6 trips, 40 tanks and 7 kinds that
    // makes 53.
    EXPECT_EQ(written.size(), config["trips"].size() + config["tanks"].size() + kShellKinds.size());
    // Nothing stale in the generated folders.
    for (const char* folder : {"tankorb/tanks", "tankorb/ammos"})
        for (const auto& entry : fs::directory_iterator(assets / folder))
            EXPECT_TRUE(written.count(fs::relative(entry.path(), assets).generic_string()))
                << entry.path() << " is not written by the generator";
}

// Draws through a real window of 270 by 480, half the size of the viewport in the camera test and
// of the same 9:16 shape.
class BattleContentRenderTest : public testsupport::WindowFixture {
protected:
    BattleContentRenderTest() {
        useSourceAssets = true;
        windowConfig.width = 270;
        windowConfig.height = 480;
    }
};

// Chromaticity: the share of each channel in the sum, which lighting by a white-ish light keeps.
glm::vec3 chroma(glm::vec3 c) {
    const float sum = c.r + c.g + c.b;
    // Black has no shares to compute, so it counts as an even grey, which avoids dividing by zero.
    // As an example, (0.2, 0.4, 0.2) gives (0.25, 0.5, 0.25).
    return sum > 0 ? c / sum : glm::vec3(1.0f / 3);
}

// Each fortress with a tank on its stand (Tankorb_Battle1 with tank 1 first); the frames are
// kept as /tmp/tankorb-battle<id>.png for a look.
TEST_F(BattleContentRenderTest, EveryFortressDrawsItsGroundBelowTheHorizonAndTheTankOnIt) {
    std::string error;
    auto renderer = engine::GlRenderer::create(window(), &error);
    ASSERT_TRUE(renderer) << error;
    // The layout in plain colours: the ground in one shade, the sky the camera's clear colour
    // (the painted look has tests of its own in tests/render).
    renderer->setSurfaceDetail(false);
    // This fixture does not register the behaviours by itself, and the scenes loaded below name
    // them.
    Tankorb::RegisterGameBehaviours();
    const json config = kwib();
    for (const json& trip : config["trips"]) {
        const int fortress = trip["id"];
        // Fortresses 1 to 6 get tanks 1, 8, 15, 22, 29 and 36, all within the table of 40.
        const int tankId = (fortress - 1) * 7 + 1; // 1, 8, 15, ... : a different tank in each
        const std::string name = trip["scene"];
        SCOPED_TRACE(fmt::format("{} with tank {}", name, tankId));
        auto result = engine().scenes().loadScene(name);
        ASSERT_TRUE(result.ok) << result.error;
        auto tank = engine().resources().tryLoadTemplate(tankPath(tankId));
        ASSERT_TRUE(tank.value) << tank.error;
        engine::GameObject* stand = scene().find("changjing/tank/tankPos");
        ASSERT_NE(stand, nullptr);
        engine::GameObject& model = scene().instantiate(*tank.value, stand);

        renderer->render(scene());
        const engine::GlRenderer::Capture frame = renderer->capture();
        const std::string shot = fmt::format("/tmp/tankorb-battle{}.png", fortress);
        // An empty string means the picture was saved; otherwise the text is the error.
        EXPECT_EQ(renderer->saveScreenshot(shot), "") << shot;
        ASSERT_EQ(frame.width, 270);
        ASSERT_EQ(frame.height, 480);

        engine::GameObject* ground = scene().find("changjing/ground");
        ASSERT_NE(ground, nullptr);
        const json& g = ground->data()["material"]["color"];
        const json& l = scene().findByName("Directional Light")->data()["components"]["light"]["color"];
        // Surface colour times light colour, channel by channel, is what a lit surface shows up to
        // a brightness factor, and chroma() removes that factor. The light's strength and angle
        // therefore need not be known.
        const glm::vec3 groundChroma = chroma(glm::vec3(g[0], g[1], g[2]) * glm::vec3(l[0], l[1], l[2]));
        const json& sky = scene().findByName("Main Camera")->data()["components"]["camera"]["clearColor"];
        // Colours in the scene run from 0 to 1 and pixels from 0 to 255: 0.5 becomes 128.
        const glm::ivec3 clear(std::lround(float(sky[0]) * 255), std::lround(float(sky[1]) * 255),
                               std::lround(float(sky[2]) * 255));

        // The ground's top is flat, so it shows in one shade: take it beside the tank, check that
        // it is the ground's colour under the light, and count the pixels of that shade.
        const glm::vec3 beside = renderer->lastCamera().worldToScreenPoint({0.8f, kGroundTop, 1.0f});
        // The camera is the one the frame was drawn with, so the world point lands on its own
        // pixel. Both the projection and the capture count y from the bottom.
        const glm::u8vec4 shade = frame.at(int(beside.x), int(beside.y));
        EXPECT_LT(glm::length(chroma(glm::vec3(shade.r, shade.g, shade.b)) - groundChroma), 0.03f)
            << "ground pixel (" << int(shade.r) << ", " << int(shade.g) << ", " << int(shade.b) << ")";
        // The channels are widened to int before the subtraction, so a darker pixel gives a
        // negative difference and not a wrapped one. Six steps either way leave room for rounding.
        auto isShade = [&](glm::u8vec4 p) {
            return std::abs(p.r - shade.r) <= 6 && std::abs(p.g - shade.g) <= 6 &&
                   std::abs(p.b - shade.b) <= 6;
        };

        int lowerGround = 0, lower = 0, topGround = 0, top = 0, notClear = 0, total = 0;
        std::set<uint32_t> colours;
        // Every second pixel in both directions is enough for shares of the area: 135 by 240 makes
        // 32400 samples.
        for (int y = 0; y < frame.height; y += 2) {
            for (int x = 0; x < frame.width; x += 2) {
                const glm::u8vec4 p = frame.at(x, y);
                ++total;
                // Packs the three channels into one number, so that each distinct colour is
                // counted once.
                colours.insert(p.r << 16 | p.g << 8 | p.b);
                if (std::abs(p.r - clear.r) > 3 || std::abs(p.g - clear.g) > 3 || std::abs(p.b - clear.b) > 3)
                    ++notClear;
                const bool isGround = isShade(p);
                // Rows 0 to 239 are the lower half and rows 456 to 479 the top twentieth. The rows
                // between count only towards the total and the number of colours.
                if (y < frame.height / 2) {
                    ++lower;
                    lowerGround += isGround;
                } else if (y >= frame.height * 19 / 20) {
                    ++top;
                    topGround += isGround;
                }
            }
        }
        EXPECT_GT(colours.size(), 50u) << "a scene of shaded shapes, not a flat fill";
        EXPECT_GT(notClear, total / 2) << "most of the frame is drawn, not the sky colour";
        // More than half, not all, since the tank and the scenery cover part of the ground.
        EXPECT_GT(lowerGround, lower / 2) << "the ground fills most of the lower half";
        // The camera looks down the lane: the ground reaches far up the screen, and its far edge
        // (the horizon) lies below the top rows, where the sky and the scenery show.
        EXPECT_LT(topGround, top / 4) << "and lies below the horizon";

        // The tank stands in the lower middle, in its own colours, in front of the ground.
        engine::GameObject* hull = model.find("a/turret/shell");
        ASSERT_NE(hull, nullptr);
        const glm::vec3 s = renderer->lastCamera().worldToScreenPoint(hull->transform().position());
        EXPECT_LT(s.y, frame.height / 2.0f);
        // The stand is on the lane's centre line, so the turret has to appear at x = 135, give or
        // take two pixels.
        EXPECT_NEAR(s.x, frame.width / 2.0f, 2.0f);
        const glm::u8vec4 p = frame.at(int(s.x), int(s.y));
        // A tank that was not drawn, or was hidden by the ground, would leave the ground's shade
        // at this pixel.
        EXPECT_FALSE(isShade(p)) << "the tank's hull, not the ground, at its place";
    }
}

} // namespace
