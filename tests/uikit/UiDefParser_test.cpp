// Component definitions: a full one reads into the definition as written, and each kind of
// mistake is reported with the file and the JSON pointer of the value at fault (all of them, not
// just the first), with no definition made.
#include "uikit/UiDefParser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using uikit::UiDefParser;

// One definition uses nearly every section at once, so a reader that confuses neighbouring
// sections shows up here. Children keep the order in which they are written, and the checks below
// find them by that index: 0 group, 1 text, 2 image, 3 component, 4 list, 5 loader.
TEST(UiDefParserTest, AFullDefinitionReadsAsWritten) {
    const json j = json::parse(R"({
      "size": [300, 200], "pivot": [0.5, 0.5], "anchor": true, "opaque": true,
      "extension": "button",
      "button": {"mode": "check", "selected": true, "sound": "ui://T/click", "downEffect": 0.9},
      "controllers": [{"name": "button", "pages": ["up", "down"], "selected": 1},
                      {"name": "tab", "pages": ["a", "b"]}],
      "children": [
        {"type": "group", "name": "grp"},
        {"type": "text", "name": "title", "id": "n1", "xy": [1, 2], "size": [100, 30], "text": "Hi",
         "fontSize": 30, "color": "#FF0000", "align": "center", "valign": "middle", "autoSize": "shrink",
         "group": "grp", "relations": ["width", "bottom"],
         "gears": [{"type": "display", "controller": "tab", "pages": ["b", 0]},
                   {"type": "xy", "controller": "tab", "values": {"a": [5, 6]}}]},
        {"type": "image", "name": "bar", "shape": {"color": [0, 1, 0], "radius": 4, "border": 1,
          "gradient": {"to": "#000000", "vertical": false}},
         "fill": {"method": "radial", "origin": "bottom", "amount": 0.5, "clockwise": false}},
        {"type": "component", "name": "tabA", "src": "ui://T/Tab", "relatedController": "tab", "relatedPage": "a",
         "controllers": {"state": 1}},
        {"type": "list", "name": "list", "defaultItem": "ui://T/Item", "layout": "flowHorizontal",
         "lineGap": 4, "columnGap": 6, "lineItemCount": 3, "overflow": "scroll", "scroll": "horizontal",
         "snapToItem": true, "items": [{"title": "one"}, {"url": "ui://T/Other", "name": "two"}]},
        {"type": "loader", "name": "icon", "url": "ui://T/gem", "fit": "scale", "autoSize": true}
      ],
      "transitions": [{"name": "show", "autoPlay": true, "autoPlayTimes": -1, "items": [
        {"target": "title", "time": 0.1, "type": "alpha", "duration": 0.2, "from": 0, "to": 1, "ease": "sineOut"},
        {"time": 0.3, "type": "visible", "to": false}]}]
    })");
    // The file name is passed only as text for the messages; the definition itself comes from the
    // parsed JSON.
    UiDefParser::Result r = UiDefParser::parseComponent(j, "T.json");
    // Stops here and prints the messages, as the definition is null when there are errors and the
    // rest reads through it.
    ASSERT_TRUE(r.errors.empty()) << testing::PrintToString(r.errors);
    ASSERT_NE(r.def, nullptr);
    const auto& d = *r.def;
    EXPECT_EQ(d.size, glm::vec2(300, 200));
    EXPECT_TRUE(d.anchor);
    EXPECT_EQ(d.opaque, true);
    EXPECT_EQ(d.extension, uikit::UiExtension::Button);
    EXPECT_EQ(d.button.mode, uikit::UiButtonMode::Check);
    EXPECT_EQ(d.button.downEffect, 0.9f);
    // The size checks that guard an index are fatal, since reading past the end of a vector would
    // be undefined.
    ASSERT_EQ(d.controllers.size(), 2u);
    // The start page is held as an index, so 1 means "down".
    EXPECT_EQ(d.controllers[0].selected, 1);
    ASSERT_EQ(d.children.size(), 6u);
    const auto& t = d.children[1];
    EXPECT_EQ(t.kind, uikit::UiChildKind::Text);
    EXPECT_EQ(t.id, "n1");
    EXPECT_EQ(t.text, "Hi");
    // Two hex digits make one channel, scaled to 0 to 1: FF is 255 / 255 = 1. With no alpha digits
    // the colour is opaque.
    EXPECT_EQ(t.textColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t.autoSize, uikit::UiAutoSize::Shrink);
    EXPECT_EQ(t.relations.size(), 2u);
    ASSERT_EQ(t.gears.size(), 2u);
    // Pages of a gear may be given by name or by number and are held as text in either case. The
    // number 0 becomes "0" and is not turned into the name "a".
    EXPECT_EQ(t.gears[0].pages, (std::vector<std::string>{"b", "0"}));
    // The values are pairs of page and value, with the page first; the xy gear's two numbers land
    // in the vector part.
    EXPECT_EQ(t.gears[1].values[0].second.vec, glm::vec2(5, 6));
    const auto& bar = d.children[2];
    ASSERT_TRUE(bar.shape);
    EXPECT_TRUE(bar.shape->gradient);
    // False is written in the definition and has to be read, not just left at a default; the same
    // goes for "clockwise" below.
    EXPECT_FALSE(bar.shape->gradientVertical);
    EXPECT_EQ(bar.fill.method, engine::UiFillMethod::Radial);
    // The origin is held as a number, and "bottom" reads as 2.
    EXPECT_EQ(bar.fill.origin, 2);
    EXPECT_FALSE(bar.fill.clockwise);
    EXPECT_EQ(d.children[0].id, "grp"); // the id defaults to the name
    EXPECT_EQ(d.children[3].relatedPage, "a");
    // "state" is a controller of the component named by "src", not of this definition. Its pages
    // are not known here, so the number 1 is passed on as the text "1" to be matched later.
    EXPECT_EQ(d.children[3].controllerPages[0], (std::pair<std::string, std::string>{"state", "1"}));
    const auto& list = d.children[4];
    EXPECT_EQ(list.listLayout, uikit::UiListLayout::FlowHorizontal);
    EXPECT_EQ(list.scroll, uikit::UiScrollDirection::Horizontal);
    // The first item has no url and is accepted because the list has a default item. The same
    // omission in a list without one is a mistake.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].name, "two");
    EXPECT_EQ(d.children[5].loaderFill, uikit::UiLoaderFill::Scale);
    ASSERT_EQ(d.transitions.size(), 1u);
    EXPECT_EQ(d.transitions[0].autoPlayTimes, -1);
    const auto& item = d.transitions[0].items[0];
    // It is the "duration" that makes an item a tween; one without it sets its value at a single
    // moment.
    EXPECT_TRUE(item.tween);
    EXPECT_EQ(item.ease, uikit::UiEase::SineOut);
    // Every kind of value is stored in a two-part vector, so the single number 0 reads as (0, 0).
    EXPECT_EQ(item.from, glm::vec2(0, 0));
    // A boolean goes into the same vector: false becomes (0, 0).
    EXPECT_EQ(d.transitions[0].items[1].to, glm::vec2(0, 0));
}

// All inputs are well-formed JSON, so each failure comes from the meaning of the definition and
// not from the syntax. A wrong value is reported at its own pointer, such as /children/0/color. A
// missing key has no place of its own, so the object that lacks it is named: /children/0. The root
// is written as "/".
TEST(UiDefParserTest, MistakesAreReportedWithTheirPointer) {
    const struct {
        const char* json;
        // May be only the start of a message, as with "expected one of", where the list of
        // accepted words is left out.
        const char* error;
    } cases[] = {
        {R"([1, 2])", "C.json: /: expected an object"},
        {R"({"sise": [1, 2]})", "C.json: /sise: unknown key"},
        {R"({"size": [1]})", "C.json: /size: expected [number, number]"},
        {R"({"extension": "slider"})", "C.json: /extension: expected one of \"none\", \"button\""},
        {R"({"button": {"mode": "common"}})",
         "C.json: /button: button settings need \"extension\": \"button\""},
        {R"({"controllers": [{"name": "c", "pages": []}]})",
         "C.json: /controllers/0/pages: expected a non-empty array"},
        {R"({"controllers": [{"name": "c", "pages": ["a"], "selected": 3}]})",
         "C.json: /controllers/0/selected: no such page"},
        {R"({"controllers": [{"name": "c", "pages": ["a"]}, {"name": "c", "pages": ["a"]}]})",
         "C.json: /controllers/1/name: a second controller named \"c\""},
        {R"({"children": [{"name": "x"}]})", "C.json: /children/0: a child needs a \"type\""},
        {R"({"children": [{"type": "text", "src": "ui://T/x"}]})", "C.json: /children/0/src: unknown key"},
        {R"({"children": [{"type": "text", "color": "red"}]})",
         "C.json: /children/0/color: expected a colour"},
        {R"({"children": [{"type": "image"}]})", "C.json: /children/0: an image needs a \"src\""},
        {R"({"children": [{"type": "component"}]})",
         "C.json: /children/0: a component child needs a \"src\""},
        {R"({"children": [{"type": "graph", "visible": "yes"}]})",
         "C.json: /children/0/visible: expected true or false"},
        {R"({"children": [{"type": "graph", "group": "g"}]})",
         "C.json: /children/0/group: no group child named \"g\""},
        {R"({"children": [{"type": "graph", "relations": ["left"]}]})",
         "C.json: /children/0/relations/0: expected one of"},
        {R"({"children": [{"type": "graph", "gears": [{"type": "xy", "controller": "c", "values": {}}]}]})",
         "C.json: /children/0/gears/0/controller: no controller named \"c\""},
        {R"({"controllers": [{"name": "c", "pages": ["a"]}],
             "children": [{"type": "graph", "gears": [{"type": "display", "controller": "c", "pages": ["b"]}]}]})",
         "C.json: /children/0/gears/0/pages: controller \"c\" has no page \"b\""},
        {R"({"controllers": [{"name": "c", "pages": ["a"]}],
             "children": [{"type": "graph", "gears": [{"type": "alpha", "controller": "c", "values": {"0": "x"}}]}]})",
         "C.json: /children/0/gears/0/values/0: expected a number"},
        {R"({"children": [{"type": "list", "items": [{}]}]})",
         "C.json: /children/0/items/0: an item needs a \"url\""},
        {R"({"children": [{"type": "component", "src": "ui://T/x", "relatedController": "c"}]})",
         "C.json: /children/0: \"relatedController\" and \"relatedPage\" go together"},
        {R"({"transitions": [{"name": "t", "items": [{"type": "xy"}]}]})",
         "C.json: /transitions/0/items/0: an item needs a \"to\""},
        {R"({"transitions": [{"name": "t", "items": [{"type": "xy", "to": [1, 2], "ease": "fast"}]}]})",
         "C.json: /transitions/0/items/0/ease: unknown easing"},
        {R"({"transitions": [{"name": "t", "items": [{"type": "alpha", "to": 1, "from": 0}]}]})",
         "C.json: /transitions/0/items/0/from: \"from\" needs a \"duration\""},
        {R"({"transitions": [{"name": "t", "items": [{"target": "nobody", "type": "alpha", "to": 1}]}]})",
         "C.json: /transitions/0/items/0/target: no child named \"nobody\""},
        {R"({"transitions": [{"name": "t", "items": [{"type": "visible", "to": 1}]}]})",
         "C.json: /transitions/0/items/0/to: expected true or false"},
    };
    for (const auto& c : cases) {
        // The input is the only thing that tells the rows apart in a failure message.
        SCOPED_TRACE(c.json);
        UiDefParser::Result r = UiDefParser::parseComponent(json::parse(c.json), "C.json");
        // A single mistake is enough to withhold the whole definition; no half-read one is handed
        // out.
        EXPECT_EQ(r.def, nullptr);
        bool found = false;
        // Searches all the messages for the expected text, so a row does not fail if its mistake
        // brings a further message with it.
        for (const auto& e : r.errors)
            found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << testing::PrintToString(r.errors);
    }
}

// The three mistakes sit at different depths: a size that is not a pair, a font size that is text,
// and an unknown child type. Reading has to go on past each of them.
TEST(UiDefParserTest, EveryMistakeIsReportedNotJustTheFirst) {
    UiDefParser::Result r = UiDefParser::parseComponent(
        json::parse(R"({"size": "x", "children": [{"type": "text", "fontSize": "big"}, {"type": "nope"}]})"),
        "C.json");
    EXPECT_EQ(r.def, nullptr);
    // The exact count works both ways: fewer means that reading stopped early, more means that one
    // mistake was reported twice or caused another message.
    EXPECT_EQ(r.errors.size(), 3u) << testing::PrintToString(r.errors);
}

} // namespace
