// Checks of the chapter templates that tools/chapgen writes: they are exactly the generator's
// output, every chapter row of the configuration has one, they hold goals of the known kinds in
// the form the battle expects, the tutorial's chapters hold what their steps show, and, played in
// the real battle scene, every chapter stands on its own once the goals' gravity comes on and is
// seen whole by the camera. The generator's and validator's own Python tests run here too.
#include "support/BattleFixture.h"

#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "game/battle/SceneBehaviours.h"
#include "game/startup/GameBehaviours.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Chapters that the tutorial's battle steps name: the first shot, the trick shot, the first
// bomb, and the trials of shell kinds 2 to 5.
constexpr int kFirstShotChapter = 1;
// The tutorial test below requires at least one goal tagged as a bomb here.
constexpr int kBombChapter = 75;
// Maps chapter to shell kind, so {13, 2} means that chapter 13 is the trial of kind 2. Kind 5 gets
// an extra check below.
const std::map<int, int> kTrialChapters = {{13, 2}, {48, 3}, {115, 4}, {136, 5}};
constexpr int kTricksChapter = 56;

// A node counts as a goal exactly when its tag is in this set. The "_cone" ending also matters: it
// decides which mesh and collider type the node must have.
const std::set<std::string> kGoalTags = {"kwib_goal_glass",     "kwib_goal_glass_cone", "kwib_goal_wood",
                                         "kwib_goal_wood_cone", "kwib_goal_stone",      "kwib_goal_bomb"};
// Together with the goal tags this is the full list a chapter may use; a piece with a new tag
// fails until the tag is added to one of the sets.
const std::set<std::string> kOtherTags = {"Untagged", "kwib_obstacle", "kwib_kqq"};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path sourceRoot() {
    return fs::path(TANKORB_SOURCE_ASSETS).parent_path();
}

// Parsed afresh on each call. A file that could not be read arrives as empty text, on which
// json::parse throws.
json kwib() {
    return json::parse(readFile(fs::path(TANKORB_SOURCE_ASSETS) / "tankorb" / "kwib.json"));
}

std::vector<int> chapterIds() {
    std::vector<int> ids;
    // The named copy keeps the document alive during the loop; iterating over kwib()["chapters"]
    // directly could leave the range referring to a destroyed temporary.
    const json config = kwib();
    for (const json& row : config["chapters"])
        ids.push_back(row["id"]);
    return ids;
}

// Runs a command, returning its exit status and what it printed (stdout and stderr).
int run(const std::string& command, std::string& output) {
    // Output is appended to the caller's string, not replacing what it holds. A pipe that cannot
    // be opened gives -1, so callers can treat anything but 0 as failure.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    // The loop ends when fread returns 0. Appending by length handles a partly filled last buffer,
    // which has no terminator.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // Waits for the command to end, so files it writes are complete when the caller looks at them.
    return pclose(pipe);
}

bool havePython() {
    return std::system("python3 --version >/dev/null 2>&1") == 0;
}

// Collects the node itself and then its descendants, parents before children. The pointers refer
// into the template's own tree and are valid only while that template lives.
void walk(const engine::TemplateNode& node, std::vector<const engine::TemplateNode*>& out) {
    out.push_back(&node);
    for (const engine::TemplateNode& child : node.children)
        walk(child, out);
}

// Compares in both directions: what the generator writes must match the committed chapters byte
// for byte, and nothing else may lie in the chapters folder.
TEST(ChapterGenerator, CommittedChaptersAreWhatTheGeneratorWrites) {
    const fs::path script = sourceRoot() / "tools" / "chapgen" / "chapgen.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    if (!havePython())
        GTEST_SKIP() << "no python3";
    const fs::path out = fs::temp_directory_path() / fmt::format("tankorb-chapgen-{}", ::getpid());
    // Leftovers in the directory would be listed as written and could hide a chapter that the
    // generator no longer produces.
    fs::remove_all(out);
    std::string output;
    const std::string command = "python3 '" + script.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(run(command, output), 0) << command << "\n" << output;

    const fs::path assets(TANKORB_SOURCE_ASSETS);
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), out).generic_string();
        written.insert(relative);
        // The boolean form keeps whole chapter files out of the failure message.
        EXPECT_TRUE(readFile(entry.path()) == readFile(assets / relative))
            << "assets/" << relative << " differs from tools/chapgen/chapgen.py: run the generator";
    }
    fs::remove_all(out);
    // One file per configuration row; that each row's id really has its template is checked by
    // ChapterTemplatesTest.
    EXPECT_EQ(written.size(), chapterIds().size());
    for (const auto& entry : fs::directory_iterator(assets / "tankorb" / "chapters"))
        EXPECT_TRUE(written.count(fs::relative(entry.path(), assets).generic_string()))
            << entry.path() << " is not written by the generator";
}

TEST(ChapterGenerator, GeneratorAndValidatorTestsPass) {
    const fs::path dir = sourceRoot() / "tools" / "chapgen";
    if (!havePython())
        GTEST_SKIP() << "no python3";
    std::string output;
    // Discovery starts at the current directory, hence the cd. unittest exits with a non-zero
    // status when a test fails, and its captured report becomes the failure message.
    const std::string command =
        "cd '" + dir.string() + "' && python3 -m unittest discover -s . -p 'test_*.py'";
    EXPECT_EQ(run(command, output), 0) << output;
}

class ChapterTemplatesTest : public testsupport::EngineFixture {
protected:
    ChapterTemplatesTest() { useSourceAssets = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        Tankorb::RegisterGameBehaviours();
        Tankorb::RegisterSceneBehaviours(); // chapters name Movement and TurnAround
    }

    // Returns null after a non-fatal failure when the chapter does not load. The caller shares
    // ownership and must hold the pointer for as long as it uses the nodes.
    std::shared_ptr<const engine::Template> chapter(int id) {
        auto load = engine().resources().tryLoadTemplate(fmt::format("tankorb/chapters/{}", id));
        EXPECT_TRUE(load.value) << "chapter " << id << ": " << (load.missing() ? "missing" : load.error);
        return load.value;
    }

    // The nodes of a chapter's template, which the fixture keeps alive.
    std::vector<const engine::TemplateNode*> nodes(int id) {
        std::vector<const engine::TemplateNode*> out;
        if (auto t = chapter(id)) {
            // Without this the shared pointer would end with the if block, and the returned node
            // pointers might dangle.
            kept_.push_back(t);
            walk(t->root(), out);
        }
        return out;
    }

private:
    // Grows by one entry per nodes() call and is released with the fixture, so node pointers stay
    // usable for the whole test.
    std::vector<std::shared_ptr<const engine::Template>> kept_;
};

TEST_F(ChapterTemplatesTest, EveryChapterRowHasATemplateOfKnownPiecesWithGoalsReadyForTheBattle) {
    const std::vector<int> ids = chapterIds();
    // Stops at once if rows were added or lost, since the loop below would silently cover a
    // different set of chapters.
    ASSERT_EQ(ids.size(), 160u);
    for (int id : ids) {
        SCOPED_TRACE(fmt::format("chapter {}", id));
        int goals = 0;
        for (const engine::TemplateNode* n : nodes(id)) {
            const bool goal = kGoalTags.count(n->tag) > 0;
            EXPECT_TRUE(goal || kOtherTags.count(n->tag)) << n->name << " has tag " << n->tag;
            if (!goal)
                continue;
            ++goals;
            const json& d = n->data;
            // The presence checks are fatal because operator[] on a const json object must not be
            // given an absent key.
            ASSERT_TRUE(d.contains("rigidbody")) << n->name;
            // The default counts as a failure: a goal that leaves out useGravity reads as true and
            // is reported, so each one must switch gravity off explicitly.
            EXPECT_EQ(d["rigidbody"].value("useGravity", true), false)
                << n->name << " waits for the first shot";
            // A missing mass reads as 0 and fails too.
            EXPECT_GT(d["rigidbody"].value("mass", 0.0), 0.0) << n->name;
            ASSERT_TRUE(d.contains("colliders") && !d["colliders"].empty()) << n->name;
            // Here the default passes: a collider is taken as solid unless it says otherwise. Only
            // the first collider is examined.
            EXPECT_FALSE(d["colliders"][0].value("isTrigger", false)) << n->name;
            ASSERT_TRUE(d.contains("mesh")) << n->name;
            const bool cone = n->tag.ends_with("_cone");
            // Checked both ways: a cone tag needs a cone mesh, and a cone mesh needs a cone tag.
            // The next line holds the first collider to the same rule, so shape and physics agree.
            EXPECT_EQ(d["mesh"]["type"] == "cone", cone) << n->name;
            EXPECT_EQ(d["colliders"][0]["type"] == "cone", cone) << n->name;
        }
        EXPECT_GE(goals, 1);
    }
}

TEST_F(ChapterTemplatesTest, TutorialChaptersHoldWhatTheirStepsShow) {
    // A multiset keeps duplicates, so its size is the number of goals and count() the number of
    // one kind.
    auto goalTags = [&](int id) {
        std::multiset<std::string> tags;
        for (const engine::TemplateNode* n : nodes(id))
            if (kGoalTags.count(n->tag))
                tags.insert(n->tag);
        return tags;
    };
    // Only an upper limit; that the chapter has a goal at all is covered by the test above.
    EXPECT_LE(goalTags(kFirstShotChapter).size(), 3u) << "the first shot faces a few goals";
    EXPECT_GE(goalTags(kBombChapter).count("kwib_goal_bomb"), 1u) << "the bomb step points at a bomb";
    EXPECT_GE(goalTags(kTricksChapter).size(), 5u) << "a tower to bring down";
    for (const auto& [id, kind] : kTrialChapters) {
        SCOPED_TRACE(fmt::format("trial of shell kind {} in chapter {}", kind, id));
        const auto tags = goalTags(id);
        EXPECT_GE(tags.size(), 5u);
        // Counts the largest group with exactly the same tag. Plain and cone variants are
        // separate, so four glass and four glass cone goals give 4 and fail, although there are
        // eight goals.
        if (kind == 5) {
            size_t most = 0;
            for (const std::string& t : kGoalTags)
                most = std::max(most, tags.count(t));
            EXPECT_GE(most, 6u) << "many goals of one kind for the clearing shell";
        }
    }
}

// Every chapter in the real battle scene: in view before the shot, and standing for five seconds
// once the goals' gravity is on (the validator's stand check, without the game binary).
class ChapterStandTest : public testsupport::BattleFixture {};

// Problems are gathered over all chapters and reported at the end, so one run lists each fallen or
// unseen goal. The fatal checks inside the loop end the test before those lists are printed.
TEST_F(ChapterStandTest, EveryChapterIsInViewAndStandsWhenGravityComesOn) {
    Tankorb::BattleCtrl& ctrl = startBattleScene("Tankorb_Battle1", Tankorb::BattleCtrl::MODE_TIAOZHAN);
    const glm::vec2 viewport(540, 960);
    std::vector<std::string> fallen, unseen;
    for (int id : chapterIds()) {
        engine::GameObject& chapter = loadChapter(id);
        // Built again for each chapter, after loading, so it reflects the scene as it then stands.
        const engine::Camera camera = engine::Camera::fromScene(scene(), viewport);
        // A goal may be destroyed while time runs, so it is held by handle, with its name and
        // starting position copied for the report.
        struct Placed {
            engine::ObjectHandle<engine::GameObject> goal;
            std::string name;
            glm::vec3 position;
        };
        std::vector<Placed> placed;
        for (Tankorb::BattleGoal* goal : chapter.getBehavioursInChildren<Tankorb::BattleGoal>()) {
            engine::GameObject& g = goal->gameObject();
            placed.push_back({g.handle(), g.name(), g.transform().position()});
            // Tests the goal's position, not its outline. A positive z means in front of the
            // camera, and with 960 units of height the upper limit is 768.
            const glm::vec3 s = camera.worldToScreenPoint(g.transform().position());
            // The HUD covers the top of the screen: goals stay in its lower four fifths.
            if (!(s.z > 0 && s.x > 0 && s.x < viewport.x && s.y > 0 && s.y < viewport.y * 0.8f))
                unseen.push_back(fmt::format("{}/{} at ({:.0f}, {:.0f})", id, g.name(), s.x, s.y));
        }
        ASSERT_FALSE(placed.empty()) << "chapter " << id;
        ASSERT_NE(Tankorb::BattleChapter::inst(), nullptr);
        Tankorb::BattleChapter::inst()->SetGoalUseGravity();
        runSeconds(5.0);
        for (const Placed& p : placed) {
            engine::GameObject* g = p.goal.get();
            // A goal that is gone, marked as destroyed or without its BattleGoal counts as fallen.
            // Otherwise it may drift up to 0.02 units from its start, which leaves room for the
            // physics to settle: 0.015 passes, 0.03 is reported.
            if (g == nullptr || g->isDestroyed() || g->getBehaviour<Tankorb::BattleGoal>() == nullptr)
                fallen.push_back(fmt::format("{}/{} removed", id, p.name));
            else if (float d = glm::distance(g->transform().position(), p.position); d > 0.02f)
                fallen.push_back(fmt::format("{}/{} moved {:.3f}", id, p.name, d));
        }
        EXPECT_GT(ctrl.ammoCount(), 0) << "no shot was fired";
    }
    EXPECT_TRUE(fallen.empty()) << fmt::format("{} goals fell: {}", fallen.size(), fmt::join(fallen, "; "));
    EXPECT_TRUE(unseen.empty()) << fmt::format("out of view: {}", fmt::join(unseen, "; "));
}

} // namespace
