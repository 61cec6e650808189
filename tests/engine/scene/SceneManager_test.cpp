// SceneManager: asynchronous loads completing on a later frame with progress, objects kept
// with dontDestroyOnLoad, missing and malformed scenes failing without touching the scene.
#include "support/EngineFixture.h"
#include "support/RecordingBehaviour.h"

#include "engine/resources/Resources.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

using engine::GameObject;
using testing::HasSubstr;
using testsupport::RecordingBehaviour;

namespace {

// Sets up two small scenes and a behaviour type they can name, so the tests can follow objects
// that the loader built itself through the journal.
class SceneManagerTest : public testsupport::EngineFixture {
protected:
    std::vector<std::string> journal;
    void SetUp() override {
        EngineFixture::SetUp();
        // Objects made from a scene file are built through this factory. It holds this, so what
        // they record lands in the running test's journal.
        engine::BehaviourRegistry::add("Rec",
                                       [this] { return std::make_unique<RecordingBehaviour>(&journal); });
        writeFile("scenes/Main.json", R"({"objects": [
            {"name": "GameCtrl", "behaviours": [{"type": "Rec"}]},
            {"name": "Main Camera", "children": [{"name": "lens"}]}
        ]})");
        writeFile("scenes/Battle1.json",
                  R"({"objects": [{"name": "BattleGround", "behaviours": [{"type": "Rec"}]}]})");
    }
    void TearDown() override {
        // The registry is static and outlives the fixture. If the factory stayed in it, a later
        // load that names "Rec" would write through a pointer to a fixture that is gone.
        engine::BehaviourRegistry::remove("Rec");
        EngineFixture::TearDown();
    }
    engine::SceneManager& scenes() { return engine().scenes(); }
};

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrameWithProgress) {
    GameObject& old = scene().createObject("Old");
    // The call only starts the operation; the frames below move it on. One frame takes it to 0.5,
    // and the next swaps the scenes and completes it.
    auto op = scenes().loadSceneAsync("Main");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);

    int callbacks = 0;
    // Runs from inside the frame that completes the load, once the new objects exist, so game code
    // can look them up right there.
    op->onCompleted([&](engine::AsyncOperation& o) {
        ++callbacks;
        EXPECT_TRUE(o.succeeded());
        EXPECT_NE(scene().find("GameCtrl"), nullptr) << "objects are in place when the callback runs";
    });

    runFrames(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    EXPECT_NE(scene().find("Old"), nullptr) << "the old scene stands until the load completes";

    runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(scenes().activeSceneName(), "Main");
    // Looked up by name and not through the old reference, because the object behind that may
    // already have been released.
    EXPECT_EQ(scene().find("Old"), nullptr);
    EXPECT_NE(scene().find("Main Camera/lens"), nullptr);
    (void)old;
}

TEST_F(SceneManagerTest, ALoadAskedForInsideAFrameStillTakesLaterFrames) {
    GameObject& o = scene().createObject("Asker");
    auto& r = o.addBehaviour<RecordingBehaviour>(&journal);
    std::shared_ptr<engine::AsyncOperation> op;
    r.onHook = [&](RecordingBehaviour&, std::string_view hook) {
        // The hook fires in every frame, so the test on op keeps it to a single load.
        if (hook == "update" && !op)
            op = scenes().loadSceneAsync("Main");
    };
    // Asks for the load in mid-frame. That frame doesn't count towards it: progress is still 0
    // afterwards, the second frame takes it halfway and the third completes it.
    runFrames(1);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->progress(), 0.0f);
    runFrames(1);
    EXPECT_FALSE(op->isDone());
    runFrames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneManagerTest, DontDestroyOnLoadKeepsTheWholeTree) {
    GameObject& keeper = scene().createObject("Keeper");
    GameObject& child = scene().createObject("child", &keeper);
    auto& rk = child.addBehaviour<RecordingBehaviour>(&journal);
    scene().dontDestroyOnLoad(child); // marks the root of its tree
    GameObject& doomed = scene().createObject("Doomed");
    auto& rd = doomed.addBehaviour<RecordingBehaviour>(&journal);
    (void)rd;
    // Two loads in a row, one immediate and one over frames. The first brings in GameCtrl and the
    // second has to remove it again, while Keeper must come through both.
    ASSERT_TRUE(scenes().loadScene("Main").ok);
    auto op = scenes().loadSceneAsync("Battle1");
    runFrames(2);
    ASSERT_TRUE(op->succeeded());
    EXPECT_NE(scene().find("Keeper/child"), nullptr);
    EXPECT_TRUE(keeper.keptOnLoad());
    EXPECT_EQ(scene().find("Doomed"), nullptr);
    EXPECT_EQ(scene().find("GameCtrl"), nullptr);
    EXPECT_NE(scene().find("BattleGround"), nullptr);
    // rk may still be used because its tree was kept. The behaviours of the removed objects may be
    // freed by now, so the next checks count in the journal instead.
    EXPECT_EQ(rk.count("onDestroy"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Doomed:onDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "GameCtrl:onDestroy"), 1);
}

TEST_F(SceneManagerTest, MissingOrMalformedScenesFailAndLeaveTheSceneAlone) {
    writeFile("scenes/Broken.json", "{\"objects\": [ {\"name\": \"x\" ]}");
    // The first object is valid and the second is not. That "x" can't be found afterwards shows
    // that the file is refused as a whole, with no half-built scene left. The expected path is
    // counted from zero: /objects/1/behaviours/0 is the first behaviour of the second object.
    writeFile("scenes/Unknown.json", R"({"objects": [{"name": "x"}, {"behaviours": [{"type": "Ghost"}]}]})");
    writeFile("scenes/Shape.json", R"({"things": []})");
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"Nowhere", "scene not found: Nowhere"},
        {"Broken", "Broken.json:1:"},
        {"Unknown", "Unknown.json: /objects/1/behaviours/0: unknown behaviour type \"Ghost\""},
        {"Shape", "a scene file must be"},
    };
    GameObject& stay = scene().createObject("Stay");
    for (const Case& c : cases) {
        // Empties the log, so the message looked for below must come from this case and not from
        // an earlier one.
        clearLog();
        auto op = scenes().loadSceneAsync(c.name);
        // One frame is enough for a failure to show, while a successful load takes two.
        runFrames(1);
        EXPECT_TRUE(op->isDone()) << c.name;
        EXPECT_TRUE(op->failed()) << c.name;
        EXPECT_THAT(op->error(), HasSubstr(c.error)) << c.name;
        EXPECT_TRUE(logged(c.error)) << c.name;
        EXPECT_EQ(scene().find("Stay"), &stay) << c.name;
        EXPECT_EQ(scene().find("x"), nullptr) << c.name;
    }
    // The immediate form has no operation to ask, so it reports the failure in its return value.
    auto sync = scenes().loadScene("Nowhere");
    EXPECT_FALSE(sync.ok);
    EXPECT_THAT(sync.error, HasSubstr("scene not found"));
}

TEST_F(SceneManagerTest, TheFirstSceneOfTheGameParses) {
    // The shipped first scene names the game's controller, which the game registers.
    struct Stand : engine::Behaviour {};
    const bool registered = engine::BehaviourRegistry::has("GameCtrl");
    if (!registered)
        engine::BehaviourRegistry::add<Stand>("GameCtrl");
    engine::EngineConfig config;
    config.assetRoot = TANKORB_SOURCE_ASSETS;
    // Reads from the shipped assets and not from the files the fixture writes, while the scene it
    // loads into is still the fixture's.
    engine::Resources resources(config.assetRoot);
    // Loaded once by itself first, so a missing file shows up here and not as a failed scene load
    // further down.
    auto text = resources.loadText("scenes/Tankorb_Main");
    ASSERT_TRUE(text);
    engine::SceneManager manager(scene(), resources);
    ASSERT_TRUE(manager.loadScene("Tankorb_Main").ok);
    EXPECT_NE(scene().find("GameCtrl"), nullptr);
    // The object alone would not be enough: this shows that the type named in the file was turned
    // into a behaviour.
    EXPECT_FALSE(scene().find("GameCtrl")->behaviours().empty());
    EXPECT_NE(scene().find("Main Camera"), nullptr);
    EXPECT_NE(scene().find("Directional Light"), nullptr);
    if (!registered)
        engine::BehaviourRegistry::remove("GameCtrl");
}

} // namespace
