// Templates: parsing of nodes (defaults, transforms, layers by name, kept data), errors that
// name the file and the path, and instantiation through the behaviour registry.
#include "support/EngineFixture.h"
#include "support/RecordingBehaviour.h"

#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/Template.h"
#include "engine/util/JsonReader.h"

#include <gmock/gmock.h>

using engine::GameObject;
using engine::Template;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::RecordingBehaviour;

namespace {

// Parses JSON text with Template::fromText, then checks either the returned error or the objects
// that scene().instantiate builds from the parsed value. The "Rec" type is registered before each
// test body, since parsing already rejects type names the registry does not know. Its factory
// gives every behaviour it makes the same journal, so calls on different objects land in one
// ordered list. The registry is reached through static calls rather than the fixture, so types
// added for a test are removed again.
class TemplateTest : public testsupport::EngineFixture {
protected:
    std::vector<std::string> journal;
    void SetUp() override {
        EngineFixture::SetUp();
        engine::BehaviourRegistry::add("Rec",
                                       [this] { return std::make_unique<RecordingBehaviour>(&journal); });
    }
    void TearDown() override {
        // The registered factory captures this fixture, so it has to go before the fixture is
        // destroyed.
        engine::BehaviourRegistry::remove("Rec");
        EngineFixture::TearDown();
    }
};

// Only the root's "Rec" carries a property, the scale is a single number, and the inactive node
// sits two levels down, so a nested path and a delayed wake are both covered.
const char* kTank = R"({
  "name": "Tank", "tag": "kwib_tank", "layer": "Floor",
  "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2 },
  "behaviours": [ { "type": "Rec", "speed": 4 } ],
  "components": { "collider": { "shape": "box" } },
  "children": [
    { "name": "turret", "transform": { "position": [0, 1, 0] },
      "behaviours": [ { "type": "Rec" } ],
      "children": [ { "name": "barrel", "active": false, "behaviours": [ { "type": "Rec" } ] } ] }
  ]
})";

TEST_F(TemplateTest, InstantiateCopiesTheTreeAndWakesAfterItIsBuilt) {
    auto parsed = Template::fromText(kTank, "tanks/01.json");
    ASSERT_TRUE(parsed.value) << parsed.error;
    GameObject& holder = scene().createObject("holder");
    // The holder is moved but not turned or scaled, so the tank's world position is a plain sum:
    // (10, 0, 0) + (1, 2, 3) = (11, 2, 3), while its local position stays (1, 2, 3).
    holder.transform().setPosition({10, 0, 0});

    GameObject& tank = scene().instantiate(*parsed.value, &holder);
    EXPECT_EQ(tank.name(), "Tank");
    EXPECT_EQ(tank.tag(), "kwib_tank");
    // The layer name "Floor" resolves to index 8.
    EXPECT_EQ(tank.layer(), 8);
    EXPECT_EQ(tank.parent(), &holder);
    EXPECT_EQ(tank.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(tank.transform().position(), glm::vec3(11, 2, 3));
    EXPECT_EQ(tank.transform().localScale(), glm::vec3(2));
    // Members the engine does not interpret stay readable in data(), while the child nodes are
    // left out of it because they become objects.
    EXPECT_EQ(tank.data()["components"]["collider"]["shape"], "box");
    EXPECT_FALSE(tank.data().contains("children"));
    ASSERT_NE(tank.find("turret/barrel"), nullptr);
    EXPECT_FALSE(tank.find("turret/barrel")->activeSelf());

    auto* rec = tank.getBehaviour<RecordingBehaviour>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->loadedProps["speed"], 4);
    // awake of every active object's behaviours after the whole tree exists; the inactive
    // barrel waits for its activation.
    EXPECT_THAT(journal, ElementsAre("Tank:awake", "Tank:onEnable", "turret:awake", "turret:onEnable"));

    // A second copy is independent, and a renamed template shares the tree.
    auto named = parsed.value->renamed("03");
    GameObject& copy = scene().instantiate(*named);
    EXPECT_EQ(copy.name(), "03");
    EXPECT_NE(copy.find("turret"), tank.find("turret"));
    EXPECT_EQ(parsed.value->name(), "Tank");
}

TEST_F(TemplateTest, ErrorsNameTheFileAndThePath) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text holds one fault. Paths count array elements from 0, so the second behaviour of the
    // first child is /children/0/behaviours/1. Malformed JSON has no path and gives line and
    // column counted from 1: in the last case the stray brace is the tenth character of the second
    // line.
    const Case cases[] = {
        {R"({"name": "a", "children": [{"name": "b", "behaviours": [{"type": "Rec"}, {"type": "Nope"}]}]})",
         "x.json: /children/0/behaviours/1: unknown behaviour type \"Nope\""},
        {R"({"behaviours": [{"speed": 1}]})", "x.json: /behaviours/0: a behaviour needs a \"type\" string"},
        {R"({"layer": "Sky"})", "x.json: /layer: unknown layer \"Sky\""},
        {R"({"layer": 40})", "x.json: /layer: layer out of range 0..31"},
        {R"({"transform": {"position": [1, 2]}})", "x.json: /transform/position: expected [x, y, z]"},
        {R"({"transform": {"rotation": [1, "a", 2]}})", "x.json: /transform/rotation/1: expected a number"},
        {R"({"children": [{}, 5]})", "x.json: /children/1: a node must be an object"},
        {R"({"name": 5})", "x.json: /name: expected a string"},
        {R"({"active": "yes"})", "x.json: /active: expected true or false"},
        {"{\"name\": \"a\",\n  \"tag\": }", "x.json:2:10:"},
    };
    for (const Case& c : cases) {
        auto parsed = Template::fromText(c.text, "x.json");
        EXPECT_EQ(parsed.value, nullptr) << c.text;
        EXPECT_THAT(parsed.error, HasSubstr(c.expected)) << c.text;
    }
}

TEST_F(TemplateTest, AnEmptyNodeTakesTheDefaults) {
    auto parsed = Template::fromText("{}", "e.json");
    ASSERT_TRUE(parsed.value);
    GameObject& o = scene().instantiate(*parsed.value);
    EXPECT_EQ(o.name(), "");
    EXPECT_EQ(o.tag(), "Untagged");
    EXPECT_EQ(o.layer(), 0);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1));
}

// Type names are looked up again at instantiation, and the log line shows that the template still
// knows its file and the node path by then.
TEST_F(TemplateTest, ATypeRemovedAfterLoadingIsSkippedWithALogLine) {
    auto parsed = Template::fromText(R"({"name": "n", "behaviours": [{"type": "Rec"}]})", "r.json");
    ASSERT_TRUE(parsed.value);
    // TearDown removes "Rec" once more, so remove must accept a name that is no longer registered.
    engine::BehaviourRegistry::remove("Rec");
    GameObject& o = scene().instantiate(*parsed.value);
    EXPECT_TRUE(o.behaviours().empty());
    EXPECT_TRUE(logged("r.json: /behaviours/0: unknown behaviour type \"Rec\""));
}

TEST_F(TemplateTest, ABehaviourRejectingItsPropertiesIsReportedWithThePath) {
    struct Picky : engine::Behaviour {
        int required = 0;
        void load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) override {
            // A value of the wrong kind is reported through the reader and leaves required
            // untouched.
            in.integer(props, "required", at, required);
        }
    };
    // Loads that throw instead of reporting are reported at the behaviour's place too.
    struct Thrower : engine::Behaviour {
        // The second behaviour has no "required" member, so at() throws before get is reached.
        void load(const nlohmann::json& props, engine::JsonReader&, const std::string&) override {
            (void)props.at("required").get<int>();
        }
    };
    engine::BehaviourRegistry::add<Picky>("Picky");
    engine::BehaviourRegistry::add<Thrower>("Thrower");
    auto parsed = Template::fromText(
        R"({"behaviours": [{"type": "Picky", "required": "seven"}, {"type": "Thrower"}]})", "p.json");
    // Bad properties do not fail the parse, unlike an unknown type name.
    ASSERT_TRUE(parsed.value);
    GameObject& o = scene().instantiate(*parsed.value);
    EXPECT_TRUE(logged("p.json: /behaviours/0/required: expected a whole number"));
    // Only the place is checked here, not the text that follows it.
    EXPECT_TRUE(logged("p.json: /behaviours/1:"));
    // Both are attached, the malformed member left at its default.
    ASSERT_EQ(o.behaviours().size(), 2u);
    EXPECT_EQ(o.getBehaviour<Picky>()->required, 0);
    engine::BehaviourRegistry::remove("Picky");
    engine::BehaviourRegistry::remove("Thrower");
}

} // namespace
