/*
 * Runs real battles in a headless engine whose asset root is a temporary folder of links to the
 * source tree, so that tests can replace single files. A test first adds chapter rows and files,
 * then starts a battle, which writes the merged configuration, starts the game once and loads a
 * scene. Chapters, goals and shots follow on the live BattleCtrl. Battle events are recorded as
 * strings in a shared list from just before the scene loads until tear-down.
 */
#include "support/BattleFixture.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/menus/MainUI.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "game/startup/GameBehaviours.h"
#include "game/cash/HongbaoData.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventListener.h"
#include "game/events/EventManager.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"

#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

nlohmann::json vec(glm::vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

// Folders of the asset root that tests write into: real folders whose files link the source
// tree's files. Everything else at the top is linked as a whole.
bool isWritableFolder(const fs::path& relative) {
    // The search is pinned to position 0, so it tests a prefix. Its slash matters:
    // "tankorb/chapters" qualifies, a sibling such as "tankorb2" does not.
    const std::string s = relative.generic_string();
    return s == "scenes" || s == "tankorb" || s.rfind("tankorb/", 0) == 0;
}

// Recurses only into writable folders. Below tankorb every subfolder becomes a real one, while a
// subfolder of scenes is linked as a whole. A missing source still leaves an empty target folder.
void mirror(const fs::path& source, const fs::path& target, const fs::path& relative) {
    fs::create_directories(target);
    if (!fs::exists(source))
        return;
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path rel = relative / entry.path().filename();
        const fs::path dest = target / entry.path().filename();
        if (entry.is_directory() && isWritableFolder(rel))
            mirror(entry.path(), dest, rel);
        else
            fs::create_symlink(entry.path(), dest);
    }
}

// The battle scene of the fixture: the anchors, ground and bounds of the generated battle
// scenes, without scenery. The rack's origin stands on the ground top (y = -0.3).
nlohmann::json battleScene(const nlohmann::json& ctrlProps) {
    // Walls have a collider but no mesh, and share the ground's tag, so code that tells hits apart
    // by tag treats both alike.
    auto wall = [](const char* name, glm::vec3 pos, glm::vec3 size) {
        return nlohmann::json{{"name", name},
                              {"tag", "kwib_ground"},
                              {"transform", {{"position", vec(pos)}}},
                              {"colliders", nlohmann::json::array({{{"type", "box"}, {"size", vec(size)}}})}};
    };
    // The box is centred at y = -0.4 and 0.2 high, so its top is at -0.4 + 0.1 = -0.3, the height
    // at which the tank and the rack are placed. It reaches from -8 to 8 in x and from -5 to 25 in
    // z.
    nlohmann::json ground = {
        {"name", "ground"},
        {"tag", "kwib_ground"},
        {"layer", "Floor"},
        {"transform", {{"position", vec({0, -0.4f, 10})}}},
        {"mesh", {{"type", "box"}, {"size", vec({16, 0.2f, 30})}}},
        {"colliders", nlohmann::json::array({{{"type", "box"}, {"size", vec({16, 0.2f, 30})}}})}};
    nlohmann::json tank = {
        {"name", "tank"},
        {"transform", {{"position", vec({0, -0.3f, 0})}}},
        {"children", nlohmann::json::array({{{"name", "tankPos"}}, {{"name", "paodanPos"}}})}};
    // The children's numbers are shrunk by the parent's scale of 0.2. The side walls at x = 40
    // stand at 8 in the world, on the ground's edge, the far wall at z = 75 stands at 15, and the
    // top at y = 40 lies at 8.
    nlohmann::json bounds = {
        {"name", "bounds"},
        {"transform", {{"scale", vec({0.2f, 0.2f, 0.2f})}}},
        {"children",
         nlohmann::json::array(
             {wall("bound far", {0, 15, 75}, {80, 50, 2}), wall("bound left", {-40, 15, 30}, {2, 50, 100}),
              wall("bound right", {40, 15, 30}, {2, 50, 100}), wall("bound top", {0, 40, 30}, {80, 2, 100}),
              wall("bound back", {0, 15, -20}, {80, 50, 2})})}};
    nlohmann::json env = {
        {"name", "changjing"},
        {"children",
         nlohmann::json::array({ground,
                                tank,
                                {{"name", "jiazi"}, {"transform", {{"position", vec({0, -0.3f, 3})}}}},
                                bounds})}};
    nlohmann::json camera = {
        {"name", "Main Camera"},
        {"tag", "MainCamera"},
        {"transform", {{"position", vec({0, 0.7f, -2.3f})}, {"rotation", vec({5.4774f, 0, 0})}}},
        {"components", {{"camera", {{"fov", 50}, {"near", 0.1}, {"far", 200}}}}}};
    // Anything but an object counts as no properties. The type is written last, so a "type" among
    // the given properties cannot replace the controller.
    nlohmann::json props = ctrlProps.is_object() ? ctrlProps : nlohmann::json::object();
    props["type"] = "BattleCtrl";
    // The controller comes last: its set-up looks up the anchors, which must exist by then.
    nlohmann::json ctrl = {{"name", "BattleCtrl"}, {"behaviours", nlohmann::json::array({props})}};
    return {{"objects", nlohmann::json::array({camera, env, ctrl})}};
}

} // namespace

BattleFixture::BattleFixture() {
    // Set in the constructor because the flag has to be in place before SetUp() runs. The asset
    // root is then the temporary folder that linkSourceAssets() fills.
    useSourceAssets = false;
}

// The behaviours are registered before any scene or template is loaded, since those files name
// their behaviours by type.
void BattleFixture::SetUp() {
    PhysicsContext::SetUp();
    Tankorb::RegisterGameBehaviours();
    engine::ParticleEffect::registerBehaviour();
    linkSourceAssets();
}

// The listeners hold a pointer to this fixture, while the event manager is a singleton that
// outlives it, so they go first.
void BattleFixture::TearDown() {
    unsubscribeEvents();
    PhysicsContext::TearDown();
}

void BattleFixture::linkSourceAssets() {
#ifdef TANKORB_SOURCE_ASSETS
    const fs::path source(TANKORB_SOURCE_ASSETS);
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path rel = entry.path().filename();
        const fs::path dest = tempDir() / rel;
        if (entry.is_directory() && isWritableFolder(rel))
            mirror(entry.path(), dest, rel);
        else
            fs::create_symlink(entry.path(), dest);
    }
#endif
    // Created even when the source tree lacks them or is not configured. Folders that already
    // exist are left as they are.
    fs::create_directories(tempDir() / "tankorb" / "chapters");
    fs::create_directories(tempDir() / "tankorb" / "effects_battle");
}

// Only the file itself is checked for being a link. The path should therefore lie directly in
// scenes or anywhere under tankorb, where the folders are real; the source tree's other top
// folders are links themselves.
fs::path BattleFixture::writeAsset(std::string_view relativePath, std::string_view contents) {
    const fs::path file = tempDir() / fs::path(relativePath);
    std::error_code ec;
    if (fs::is_symlink(file, ec))
        fs::remove(file, ec); // write beside the source tree, never through the link
    return writeFile(relativePath, contents);
}

// Removes the link, not the source file behind it. A file that does not exist is no error.
void BattleFixture::removeAsset(std::string_view relativePath) {
    std::error_code ec;
    fs::remove(tempDir() / fs::path(relativePath), ec);
}

// The template is written at once, but the row waits in chapterRows_ until writeConfig() merges it
// during startGame(). A row added later would never reach the configuration, hence the assertion.
void BattleFixture::addChapter(int id, int fireCount, int instancePosition, const nlohmann::json& tmpl) {
    ASSERT_FALSE(gameStarted_) << "chapter rows must be added before the game starts";
    chapterRows_.push_back({id, fireCount, instancePosition});
    writeAsset("tankorb/chapters/" + std::to_string(id) + ".json", tmpl.dump(1));
}

// Without a template object the effect becomes a bare node that has only its name.
void BattleFixture::writeBattleEffect(const std::string& name, const nlohmann::json& tmpl) {
    nlohmann::json node = tmpl.is_object() ? tmpl : nlohmann::json{{"name", name}};
    writeAsset(std::string(Tankorb::GameCtrl::resBattleEffectPath) + name + ".json", node.dump(1));
}

nlohmann::json BattleFixture::chapterTemplate(const std::vector<nlohmann::json>& children) {
    return {{"name", "chapter"}, {"children", children}};
}

// A mass of zero or less gives no rigid body: the node is then a plain collider and useGravity has
// no effect.
nlohmann::json BattleFixture::goalNode(const std::string& name, const std::string& tag, glm::vec3 size,
                                       glm::vec3 position, float mass, bool useGravity) {
    nlohmann::json n = {{"name", name},
                        {"tag", tag},
                        {"transform", {{"position", vec(position)}}},
                        {"mesh", {{"type", "box"}, {"size", vec(size)}}},
                        {"material", {{"color", vec({0.8f, 0.6f, 0.3f})}, {"kind", "lit"}}},
                        {"colliders", nlohmann::json::array({{{"type", "box"}, {"size", vec(size)}}})}};
    if (mass > 0.0f)
        n["rigidbody"] = {{"mass", mass}, {"useGravity", useGravity}};
    return n;
}

// Has neither a tag nor a rigid body, so it serves as a fixed support that is not counted as a
// goal.
nlohmann::json BattleFixture::platformNode(const std::string& name, glm::vec3 size, glm::vec3 position) {
    return {{"name", name},
            {"transform", {{"position", vec(position)}}},
            {"mesh", {{"type", "box"}, {"size", vec(size)}}},
            {"colliders", nlohmann::json::array({{{"type", "box"}, {"size", vec(size)}}})}};
}

// Starts from the source tree's configuration, or from an empty object if there is none, so a test
// changes only the rows it names.
void BattleFixture::writeConfig() {
#ifdef TANKORB_SOURCE_ASSETS
    std::ifstream in(fs::path(TANKORB_SOURCE_ASSETS) / "tankorb" / "kwib.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json kwib = nlohmann::json::parse(text.str());
#else
    nlohmann::json kwib = nlohmann::json::object();
#endif
    // If the key is absent, this creates a null value. Looping over null does nothing, and the
    // first push_back turns it into an array.
    auto& chapters = kwib["chapters"];
    for (const ChapterRow& row : chapterRows_) {
        nlohmann::json entry = {{"id", row.id},
                                {"fire_count", row.fireCount},
                                {"instance_positon", row.instancePosition},
                                {"hard_level", 1}};
        bool replaced = false;
        for (auto& existing : chapters)
            if (existing.value("id", -1) == row.id) {
                // The whole row is exchanged, not merged: fields that the source row had beyond
                // these four are gone.
                existing = entry;
                replaced = true;
            }
        if (!replaced)
            chapters.push_back(entry);
    }
    // Runs after the rows are merged, so the hook sees the final chapters and has the last word
    // before the file is written.
    if (editConfig)
        editConfig(kwib);
    writeAsset("tankorb/kwib.json", kwib.dump(1));
}

// Can be called repeatedly: the first call does the work, later ones return at once. This lets
// startBattleScene() and startLabBook() call it without knowing which came first.
void BattleFixture::startGame() {
    if (gameStarted_)
        return;
    gameStarted_ = true;
    writeConfig();
    // Battles do not need the network clock: no time server is asked.
    Tankorb::GameCtrl::hasDetectDateTime = true;
    // A battle test says itself whether the cash layer is on: the red-packet switch (read once a
    // run) is read here with the platform's answer, so that the start-up's main screen does not
    // switch the layer on as a test build would.
    const bool testBuild = Tankorb::GameCtrl::isTestEnabled;
    // The flag is lowered just for this read and then put back: a test build goes from true to
    // false and to true again.
    Tankorb::GameCtrl::isTestEnabled = false;
    (void)Tankorb::HongbaoData::ReadCashSwitch({});
    Tankorb::GameCtrl::isTestEnabled = testBuild;
    // The configuration and the flags above must be in place by now, because start-up reads them.
    // Its error text is checked before anything builds on the game.
    scene().createObject("GameCtrl").addBehaviour<Tankorb::GameCtrl>();
    ASSERT_EQ(Tankorb::GameCtrl::startupError(), "");
    ASSERT_NE(Tankorb::GameCtrl::inst(), nullptr);
}

// The generated scene keeps one file name, so another call with different properties overwrites it
// before loading.
Tankorb::BattleCtrl& BattleFixture::startBattle(int mode, const nlohmann::json& ctrlProps) {
    writeAsset("scenes/Tankorb_BattleTest.json", battleScene(ctrlProps).dump(1));
    return startBattleScene("Tankorb_BattleTest", mode);
}

// The order matters. The mode is set and the listeners are added before the scene loads, since the
// controller in it may set itself up and raise events during the load.
Tankorb::BattleCtrl& BattleFixture::startBattleScene(const std::string& sceneName, int mode) {
    startGame();
    // As in the game, where a battle starts from the main screen's buttons, which close it: the
    // screen start-up made must not go on opening its windows over the battle.
    Tankorb::MainUI::Close();
    Tankorb::BattleCtrl::mode = mode;
    subscribeEvents();
    auto loaded = engine().scenes().loadScene(sceneName);
    EXPECT_TRUE(loaded.ok) << loaded.error;
    // A scene without its own controller gets a plain one. It is added after the load, so the
    // anchors it looks up exist.
    if (Tankorb::BattleCtrl::inst() == nullptr)
        scene().createObject("BattleCtrl").addBehaviour<Tankorb::BattleCtrl>();
    EXPECT_NE(Tankorb::BattleCtrl::inst(), nullptr);
    return ctrl();
}

// Throws instead of using a fatal assertion, which cannot be used in a function that returns a
// reference.
Tankorb::BattleCtrl& BattleFixture::ctrl() {
    Tankorb::BattleCtrl* c = Tankorb::BattleCtrl::inst();
    if (c == nullptr)
        throw std::logic_error("no live BattleCtrl: call startBattle() first");
    return *c;
}

// Loading may take several frames, so up to ten are run until the chapter is there. The name check
// keeps a previous chapter still on the rack from being taken for the new one, and the behaviour
// check waits until the object has its BattleChapter.
engine::GameObject& BattleFixture::loadChapter(int chapterId, int subLevel) {
    ctrl().LoadChapter(chapterId, subLevel);
    const std::string name = std::to_string(chapterId);
    auto present = [&] {
        engine::GameObject* c = chapterObject();
        return c != nullptr && c->name() == name && c->getBehaviour<Tankorb::BattleChapter>() != nullptr;
    };
    for (int i = 0; i < 10 && !present(); ++i)
        runFrames(1);
    if (!present())
        throw std::logic_error("chapter " + name + " did not load");
    return *chapterObject();
}

// Children marked as destroyed can still be listed under the rack, so the first live one is taken.
// Null means that the rack is missing or empty.
engine::GameObject* BattleFixture::chapterObject() {
    engine::GameObject* rack = ctrl().transJiazi();
    if (rack == nullptr)
        return nullptr;
    for (engine::GameObject* c : rack->children())
        if (!c->isDestroyed())
            return c;
    return nullptr;
}

// Goes through the same template format as chapter files. The position is relative to the current
// chapter, or to the rack when none is loaded. A malformed node throws, with the parser's message.
engine::GameObject& BattleFixture::placeGoal(const std::string& name, const std::string& tag, glm::vec3 size,
                                             glm::vec3 localPosition, float mass) {
    auto parsed =
        engine::Template::fromJson(goalNode(name, tag, size, localPosition, mass), "test goal " + name);
    if (!parsed.value)
        throw std::logic_error(parsed.error);
    engine::GameObject* parent = chapterObject() != nullptr ? chapterObject() : ctrl().transJiazi();
    engine::GameObject& goal = scene().instantiate(*parsed.value, parent);
    world().sync(); // its rigid body and collider exist from now on
    // Tests a prefix, so every tag that begins with kwib_goal gets the behaviour, and other tags
    // make a plain object.
    if (tag.starts_with("kwib_goal"))
        goal.addBehaviour<Tankorb::BattleGoal>(); // as the chapter watcher marks its goals
    return goal;
}

// Uses the camera as it stands now, so the point is stale once the camera moves. The depth is
// dropped.
glm::vec2 BattleFixture::screenPointOf(glm::vec3 world) {
    const glm::vec2 viewport(engine().renderer().screenSize());
    glm::vec3 p = engine::Camera::fromScene(scene(), viewport).worldToScreenPoint(world);
    return {p.x, p.y};
}

// Press and release are injected at the same point and one frame lets the input take them in. The
// shot itself is then requested directly from the controller.
void BattleFixture::fireAt(glm::vec3 world) {
    const glm::vec2 p = screenPointOf(world);
    engine().input().injectPointerDown(p.x, p.y);
    engine().input().injectPointerUp(p.x, p.y);
    runFrames(1);
    ctrl().Shoot(p);
}

// A frame need not contain exactly one physics step, so steps are counted rather than frames. The
// guard ends the loop if physics stands still: for n = 5 after 60 frames. A frame with several
// steps can overshoot n.
void BattleFixture::stepPhysics(int n) {
    const long long until = world().stepCount() + n;
    for (int guard = 0; world().stepCount() < until && guard < n * 10 + 10; ++guard)
        runFrames(1);
}

// The condition is tested before the clock, so one that already holds succeeds without running a
// frame, and one met by the last frame still counts. Even a limit of zero tests it once.
bool BattleFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double until = engine().time().unscaledTime() + maxSeconds;
    while (!done()) {
        if (engine().time().unscaledTime() >= until)
            return false;
        runFrames(1);
    }
    return true;
}

void BattleFixture::startLabBook() {
    startGame();
    // Lab 3 is locked in the configuration and is not the robot: activating it starts a book.
    Tankorb::PlayerLab::inst().SetDoingId(3);
    ASSERT_NE(Tankorb::PlayerLabTask::doing(), nullptr);
}

// Gives 0 both when no book is being worked on and when the book's amount for the key is 0.
unsigned long long BattleFixture::labCount(std::string_view key) const {
    const Tankorb::PlayerLabTask* book = Tankorb::PlayerLabTask::doing();
    return book != nullptr ? book->GetAmount(key) : 0;
}

// Adding and removing listeners both walk this one list, so a name added here is covered at both
// ends.
const std::vector<std::string>& BattleFixture::battleEventNames() {
    static const std::vector<std::string> names = {"CHAPTER_LOADED", "SHOOTED",           "CHAPTER_VICTORY",
                                                   "ENERGY_GET",     "CHAPTER_CLEAR",     "CHAPTER_FAIL",
                                                   "FU_HUO",         "LAB_ROBOT_PREPARED"};
    return names;
}

// The guard keeps a second battle in the same test from adding the listeners again, which could
// record each event twice.
void BattleFixture::subscribeEvents() {
    if (subscribed_)
        return;
    subscribed_ = true;
    for (const std::string& name : battleEventNames())
        Tankorb::EventManager::GetInstance().AddEventListener(
            name, Tankorb::EventListener::Bind(this, name, [this, name](const std::any& data) {
                // The pointer form of any_cast gives null for another type instead of throwing. An
                // event with the int 3 is stored as "SHOOTED:3", one with other data or none as
                // "SHOOTED".
                if (const int* value = std::any_cast<int>(&data))
                    events.push_back(name + ":" + std::to_string(*value));
                else
                    events.push_back(name);
            }));
}

// The listener is bound again from the same owner and event name, with an empty callback in place
// of the recording one.
void BattleFixture::unsubscribeEvents() {
    if (!subscribed_)
        return;
    subscribed_ = false;
    for (const std::string& name : battleEventNames())
        Tankorb::EventManager::GetInstance().RemoveEventListener(
            name, Tankorb::EventListener::Bind(this, name, [](const std::any&) {}));
}

// Hands over the recorded events and leaves the list empty, so the next call returns only what
// came later.
std::vector<std::string> BattleFixture::takeEvents() {
    return std::exchange(events, {});
}

// Counts an event with or without its value: "SHOOTED" matches "SHOOTED" and "SHOOTED:3". The
// colon test rejects longer names that merely begin alike, and the size test before it keeps the
// index in range.
int BattleFixture::eventCount(std::string_view name) const {
    int n = 0;
    for (const std::string& e : events)
        if (e == name ||
            (e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == ':'))
            ++n;
    return n;
}

} // namespace testsupport
