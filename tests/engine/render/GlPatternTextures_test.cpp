// The painted surfaces: the pattern textures under assets/textures/ are exactly what tools/texgen
// writes and all load into the renderer's array (a missing one is reported and drawn plain); in
// every battle scene a rack of the chapters' own glass, wood, stone and bomb goals shows four
// colours that a player tells apart at a glance (CIE76 colour difference of their mean colours at
// least 15 for every pair), whatever the fortress's light and sky; the temporary piece's clear
// middle leaves the colour of what stands behind it nearly as it is.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/MaterialPatterns.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/util/Json.h"

#include <cmath>
#include <iostream>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string patternReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PatternTextures, CommittedFilesAreWhatTheGeneratorWritesOnePerPattern) {
    const fs::path assets(TANKORB_SOURCE_ASSETS);
    const fs::path script = assets.parent_path() / "tools" / "texgen" / "texgen.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    const fs::path out = fs::temp_directory_path() / fmt::format("tankorb-texgen-{}", ::getpid());
    fs::remove_all(out);
    const std::string command = "python3 '" + script.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> written, committed, patterns;
    for (const auto& entry : fs::directory_iterator(out)) {
        written.insert(entry.path().filename().string());
        EXPECT_EQ(patternReadFile(entry.path()), patternReadFile(assets / "textures" / entry.path().filename()))
            << entry.path().filename() << " differs from tools/texgen/texgen.py: run the generator";
    }
    fs::remove_all(out);
    for (const auto& entry : fs::directory_iterator(assets / "textures"))
        committed.insert(entry.path().filename().string());
    for (int i = 1; i <= engine::MaterialPatterns::kCount; ++i)
        patterns.insert(std::string(engine::MaterialPatterns::name(engine::MaterialPattern(i))) + ".png");
    EXPECT_EQ(committed, written) << "a texture the generator no longer writes is still committed";
    EXPECT_EQ(written, patterns) << "one texture per pattern the renderer knows";
}

// CIE L*a*b* of an sRGB colour (0..1), D65 white.
glm::vec3 patternLab(glm::vec3 srgb) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const glm::vec3 l(linear(srgb.r), linear(srgb.g), linear(srgb.b));
    glm::vec3 xyz(0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b, 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b,
                  0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b);
    xyz /= glm::vec3(0.95047f, 1.0f, 1.08883f);
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(xyz.y) - 16.0f, 500.0f * (f(xyz.x) - f(xyz.y)), 200.0f * (f(xyz.y) - f(xyz.z))};
}

void patternDropBehaviours(json& node) {
    if (node.is_object()) {
        node.erase("behaviours");
        for (auto& [key, value] : node.items())
            patternDropBehaviours(value);
    } else if (node.is_array()) {
        for (json& value : node)
            patternDropBehaviours(value);
    }
}

// The first goal of `tag` in the chapters, as the chapter gives it (mesh, material, children).
json patternFirstGoal(const json& node, const std::string& tag) {
    if (node.value("tag", "") == tag && node.contains("mesh") && node["mesh"]["type"] == "box")
        return node;
    for (const json& child : node.value("children", json::array()))
        if (json found = patternFirstGoal(child, tag); !found.is_null())
            return found;
    return nullptr;
}

class GlPatternTexturesRenderTest : public testsupport::WindowFixture {
protected:
    GlPatternTexturesRenderTest() {
        useSourceAssets = true;
        windowConfig.width = 540;
        windowConfig.height = 960;
    }

    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped())
            return;
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer_) << error;
    }
    void TearDown() override {
        renderer_.reset();
        WindowFixture::TearDown();
    }

    // The battle scene `name` without its behaviours (only its look is wanted here).
    void clearScene() {
        for (engine::GameObject* o : scene().roots())
            scene().destroyImmediate(*o);
    }

    void loadScene(const std::string& name) {
        clearScene();
        std::optional<std::string> text = engine().resources().loadText("scenes/" + name);
        ASSERT_TRUE(text) << name;
        engine::JsonParse parsed = engine::parseJson(*text, name);
        ASSERT_TRUE(parsed.value) << parsed.error;
        patternDropBehaviours(*parsed.value);
        for (const json& node : (*parsed.value)["objects"]) {
            engine::TemplateParse object = engine::Template::fromJson(node, name);
            ASSERT_TRUE(object.value) << object.error;
            scene().instantiate(*object.value);
        }
    }

    engine::GameObject& place(const json& node, glm::vec3 position, float scale) {
        engine::TemplateParse t = engine::Template::fromJson(node, "goal");
        EXPECT_TRUE(t.value) << t.error;
        engine::GameObject& o = scene().instantiate(*t.value);
        o.transform().setPosition(position);
        o.transform().setLocalScale(glm::vec3(scale));
        return o;
    }

    // The mean colour (0..1) of the frame over the middle of the goal's projected box.
    glm::vec3 meanOver(const engine::GlRenderer::Capture& frame, const engine::GameObject& goal, float half) {
        const engine::Camera& cam = renderer_->lastCamera();
        const glm::vec3 c = goal.transform().position();
        const glm::vec3 a = cam.worldToScreenPoint(c - glm::vec3(half * 0.6f));
        const glm::vec3 b = cam.worldToScreenPoint(c + glm::vec3(half * 0.6f));
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y)
            for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x) {
                const glm::u8vec4 p = frame.at(x, y);
                sum += glm::dvec3(p.r, p.g, p.b) / 255.0;
                ++n;
            }
        EXPECT_GT(n, 100) << goal.name() << " covers too few pixels to judge";
        return n ? glm::vec3(sum / double(n)) : glm::vec3(0.0f);
    }

    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(GlPatternTexturesRenderTest, EveryPatternLoadsAndAMissingOneIsReportedAndDrawnPlain) {
    loadScene("Tankorb_Battle1");
    renderer_->render(scene());
    EXPECT_TRUE(renderer_->patternTextures().missing().empty());
    EXPECT_NE(renderer_->patternTextures().texture(), 0u);

    // An asset root without textures: every pattern is reported, and a wood box shows its plain
    // colour (the neutral layer), as it does with surface detail off.
    renderer_->setAssetRoot(tempDir());
    clearScene();
    scene().createObject("Main Camera").data() = {{"camera", {{"clearColor", {0, 0, 0, 1}}}}};
    engine::GameObject& box = scene().createObject("box");
    box.transform().setPosition({0, 0, 3});
    box.data() = {{"mesh", {{"type", "box"}, {"size", 2}}},
                  {"material", {{"color", {0.6, 0.4, 0.2}}, {"kind", "unlit"}, {"pattern", "wood"}}}};
    renderer_->render(scene());
    EXPECT_EQ(renderer_->patternTextures().missing().size(), size_t(engine::MaterialPatterns::kCount));
    EXPECT_TRUE(logged("the texture of the pattern \"wood\" is not used"));
    const glm::u8vec4 plain = renderer_->capture().at(270, 480);
    EXPECT_NEAR(plain.r, 153, 2);
    EXPECT_NEAR(plain.g, 102, 2);
    EXPECT_NEAR(plain.b, 51, 2);

    // From the real root the same box shows its planks: the middle of the face is not one colour.
    renderer_->setAssetRoot(TANKORB_SOURCE_ASSETS);
    renderer_->render(scene());
    const engine::GlRenderer::Capture painted = renderer_->capture();
    std::set<int> shades;
    for (int y = 380; y < 580; y += 4)
        shades.insert(painted.at(270, y).r / 8);
    EXPECT_GE(shades.size(), 4u) << "grain and plank lines";
}

TEST_F(GlPatternTexturesRenderTest, GoalMaterialsDifferClearlyInEveryFortress) {
    // The goals as the chapters give them.
    json goals = json::object();
    for (int id = 1; id <= 160 && goals.size() < 4; ++id) {
        std::optional<std::string> text = engine().resources().loadText(fmt::format("tankorb/chapters/{}", id));
        ASSERT_TRUE(text) << id;
        const json chapter = json::parse(*text);
        for (const char* tag : {"kwib_goal_glass", "kwib_goal_wood", "kwib_goal_stone", "kwib_goal_bomb"})
            if (!goals.contains(tag))
                if (json g = patternFirstGoal(chapter, tag); !g.is_null())
                    goals[tag] = g;
    }
    ASSERT_EQ(goals.size(), 4u) << "a box goal of every material";

    for (int fortress = 1; fortress <= 6; ++fortress) {
        const std::string name = fmt::format("Tankorb_Battle{}", fortress);
        SCOPED_TRACE(name);
        loadScene(name);
        // Four goals side by side where the nearest rack stands, each as large as 0.3 units.
        std::vector<std::pair<std::string, engine::GameObject*>> placed;
        float x = -0.6f;
        for (const char* tag : {"kwib_goal_glass", "kwib_goal_wood", "kwib_goal_stone", "kwib_goal_bomb"}) {
            const json& g = goals[tag];
            const float size = g["mesh"]["size"][1].get<float>();
            placed.emplace_back(tag, &place(g, {x, -0.3f + 0.2f, 3.0f}, 0.3f / size));
            x += 0.4f;
        }
        renderer_->render(scene());
        const engine::GlRenderer::Capture frame = renderer_->capture();
        std::vector<glm::vec3> labs;
        for (auto& [tag, goal] : placed) {
            const glm::vec3 mean = meanOver(frame, *goal, 0.15f);
            labs.push_back(patternLab(mean));
            std::cout << name << " " << tag << fmt::format(" mean ({:.2f}, {:.2f}, {:.2f})", mean.r, mean.g, mean.b)
                      << "\n";
        }
        for (size_t i = 0; i < labs.size(); ++i)
            for (size_t j = i + 1; j < labs.size(); ++j)
                EXPECT_GE(glm::distance(labs[i], labs[j]), 15.0f)
                    << placed[i].first << " and " << placed[j].first << " look alike";
        (void)renderer_->saveScreenshot(fmt::format("/tmp/tankorb-materials{}.png", fortress));
    }
}

TEST_F(GlPatternTexturesRenderTest, ATemporaryPieceShowsItsBorderAndLeavesWhatIsBehindItsColour) {
    scene().createObject("Main Camera").data() = {{"camera", {{"clearColor", {0, 0, 0, 1}}}}};
    engine::GameObject& back = scene().createObject("back");
    back.transform().setPosition({0, 0, 6});
    back.data() = {{"mesh", {{"type", "box"}, {"size", {20, 20, 0.1}}}},
                   {"material", {{"color", {0.2, 0.3, 0.9}}, {"kind", "unlit"}}}};
    renderer_->render(scene());
    const glm::u8vec4 bare = renderer_->capture().at(270, 480);

    engine::GameObject& piece = scene().createObject("kqq");
    piece.transform().setPosition({0, 0, 3});
    piece.data() = {{"mesh", {{"type", "box"}, {"size", {2, 2, 0.1}}}},
                    {"material", {{"color", {1.0, 0.86, 0.25, 0.5}}, {"kind", "lit"}, {"pattern", "hazard"},
                                  {"tile", -1}}}};
    renderer_->render(scene());
    const engine::GlRenderer::Capture frame = renderer_->capture();
    const glm::vec3 edge = renderer_->lastCamera().worldToScreenPoint({0.95f, 0.3f, 2.95f});
    const glm::u8vec4 border = frame.at(int(edge.x), int(edge.y));
    glm::dvec3 sum(0.0);
    int n = 0;
    for (int y = 440; y < 520; ++y)
        for (int x = 230; x < 310; ++x, ++n)
            sum += glm::dvec3(frame.at(x, y).r, frame.at(x, y).g, frame.at(x, y).b);
    const glm::dvec3 middle = sum / double(n);
    // The old see-through yellow tinted the whole rack behind: now the middle stays blue...
    EXPECT_GT(middle.b, middle.r + 60);
    EXPECT_LT(std::abs(middle.b - bare.b) + std::abs(middle.r - bare.r) + std::abs(middle.g - bare.g), 45.0)
        << "middle " << middle.r << "," << middle.g << "," << middle.b;
    // ...and the border is drawn opaque, far from the blue behind it.
    EXPECT_GT(std::abs(int(border.r) - int(bare.r)) + std::abs(int(border.b) - int(bare.b)), 150)
        << "border pixel " << int(border.r) << "," << int(border.g) << "," << int(border.b);
}

} // namespace
