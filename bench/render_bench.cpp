// One frame of a battle as the player sees it, drawn by the OpenGL renderer at 540 x 960 and
// shown, under whatever display there is (Xvfb's software renderer in CI): the first fortress's
// scene (assets/scenes/Tankorb_Battle1.json) with the first tank and a rack of 100 goals of
// glass, wood, stone and bombs (1 cm apart, ten by ten), lit by the scene's light with shadows.
// Variants: the goals at rest (the shadow map of the last frame is used again) or all turning a
// little every frame (the map is drawn again each frame, the worst case); shadows off (what the
// shadows cost); and the same frame with 400 particles and a HUD-sized interface (40 rounded
// rectangles and 12 texts) over it. Each frame is drawn with surface detail (the goals' painted
// patterns, the scene's sky and haze) and, as the reference, without it (plain colours on the
// clear colour, the look before patterns): the detailed frame should cost at most 1.1 times the
// plain one, and 8 ms, half the 60 fps budget. Reports the median frame time over repetitions.
// Skipped when there is no display.
#include "engine/runtime/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "engine/util/Json.h"
#include "engine/window/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The goals' materials as the chapters give them.
const json kGoalMaterials[] = {
    {{"color", {0.58, 0.88, 1.0, 0.5}}, {"kind", "glass"}, {"shininess", 64}, {"pattern", "glass"}, {"tile", -1}},
    {{"color", {0.69, 0.46, 0.22}}, {"kind", "lit"}, {"shininess", 16}, {"pattern", "wood"}, {"tile", 0.4}},
    {{"color", {0.5, 0.54, 0.62}}, {"kind", "lit"}, {"shininess", 16}, {"pattern", "stone"}, {"tile", 0.4}},
    {{"color", {0.82, 0.11, 0.08}}, {"kind", "lit"}, {"shininess", 64}, {"pattern", "bomb"}, {"tile", -1}},
};

// Processor seconds the whole process (the software renderer's threads too) has used.
double processSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + 1e-6 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

// The drawing of a scene file without its behaviours (the battle's are the game's, which the
// renderer's benchmark does not run).
void dropBehaviours(json& node) {
    if (node.is_object()) {
        node.erase("behaviours");
        for (auto& [key, value] : node.items())
            dropBehaviours(value);
    } else if (node.is_array()) {
        for (json& value : node)
            dropBehaviours(value);
    }
}

// Loads the battle scene with a tank and the rack; "" or what went wrong.
std::string buildBattle(engine::Engine& engine) {
    const std::string source = "scenes/Tankorb_Battle1.json";
    std::optional<std::string> text = engine.resources().loadText("scenes/Tankorb_Battle1");
    if (!text)
        return "no " + source;
    engine::JsonParse parsed = engine::parseJson(*text, source);
    if (!parsed.value)
        return parsed.error;
    dropBehaviours(*parsed.value);
    engine::Scene& scene = engine.scene();
    for (const json& node : (*parsed.value)["objects"]) {
        engine::TemplateParse object = engine::Template::fromJson(node, source);
        if (!object.value)
            return object.error;
        scene.instantiate(*object.value);
    }
    engine::GameObject* tankPos = scene.find("changjing/tank/tankPos");
    engine::GameObject* rack = scene.find("changjing/jiazi");
    if (!tankPos || !rack)
        return "the battle scene lacks its anchors";
    auto tank = engine.resources().loadTemplate("tankorb/tanks/01");
    if (!tank)
        return "no tank template";
    scene.instantiate(*tank, tankPos);
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& goal = scene.createObject("goal" + std::to_string(i));
        goal.setParent(rack, false);
        const int column = i % 10, row = i / 10;
        goal.transform().setLocalPosition({-0.5f + 0.11f * float(column), 0.05f + 0.11f * float(row), 0.0f});
        goal.data()["mesh"] = {{"type", "box"}, {"size", 0.1}};
        goal.data()["material"] = kGoalMaterials[(column + row) % 4];
    }
    return "";
}

struct Hud {
    engine::UiDrawList list;
    std::unique_ptr<engine::TextRasterizer> raster;
    std::unique_ptr<engine::TextCache> cache;
};

// A battle HUD's worth of interface: panels, buttons with borders and gradients, and texts.
std::string buildHud(Hud& hud) {
    engine::FontTable::Load fonts =
        engine::FontTable::load(std::filesystem::path(TANKORB_SOURCE_ASSETS) / "fonts.json");
    if (!fonts.value)
        return fonts.error;
    hud.raster = std::make_unique<engine::TextRasterizer>(std::move(*fonts.value));
    hud.cache = std::make_unique<engine::TextCache>(*hud.raster, 64);
    for (int i = 0; i < 40; ++i) {
        engine::UiDrawCommand& c = hud.list.add(engine::UiDrawKind::Rect);
        c.position = {float(20 + (i % 5) * 100), float(40 + (i / 5) * 110)};
        c.size = {90, 60};
        c.radius = 14;
        c.borderWidth = 3;
        c.color = {0.95f, 0.7f, 0.2f, 0.9f};
        c.gradient = i % 2 == 0;
        c.gradientEnd = {0.8f, 0.3f, 0.1f, 0.9f};
        if (i % 7 == 0)
            c.fill = {engine::UiFillMethod::Horizontal, 0.6f, 0, true};
    }
    const char* texts[] = {"Level 12", "第 3 关", "x 8", "Tankorb 坦克", "00:45", "钻石 1,250"};
    for (int i = 0; i < 12; ++i) {
        engine::UiDrawCommand& c = hud.list.add(engine::UiDrawKind::Text);
        c.position = {float(30 + (i % 2) * 250), float(900 - (i / 2) * 40)};
        c.size = {220, 36};
        c.text = texts[i % 6];
        c.font = "DIN-Medium";
        c.pixelSize = 28;
        c.align = engine::UiTextAlign::Center;
    }
    return "";
}

// range(0): 1 with shadows; range(1): 1 with the HUD, 2 with the particles, 3 with both;
// range(2): 1 when the goals move every frame; range(3): 1 with surface detail, 0 without.
void BM_RenderBattleFrame(benchmark::State& state) {
    engine::WindowConfig config; // 540 x 960
    config.hidden = true;
    config.vsync = false;
    std::string error;
    auto window = engine::SdlWindow::open(config, &error);
    if (!window) {
        state.SkipWithError(("no display with OpenGL 3.3: " + error).c_str());
        return;
    }
    auto renderer = engine::GlRenderer::create(window, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::EngineConfig engineConfig;
    engineConfig.assetRoot = TANKORB_SOURCE_ASSETS;
    engine::Engine engine(engineConfig);
    if (error = buildBattle(engine); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::ShadowSettings shadows;
    shadows.enabled = state.range(0) != 0;
    renderer->setShadowSettings(shadows);
    renderer->setSurfaceDetail(state.range(3) != 0);
    Hud hud;
    if (state.range(1) & 1) {
        if (error = buildHud(hud); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer->setTextCache(hud.cache.get());
        renderer->setUiDrawList(&hud.list);
    }
    if (state.range(1) & 2) {
        engine::GameObject& smoke = engine.scene().createObject("smoke");
        smoke.transform().setPosition({0.0f, 0.4f, 2.0f});
        engine::ParticleEffect& effect = smoke.addBehaviour<engine::ParticleEffect>();
        effect.settings.shape = engine::ParticleShape::Quad;
        effect.settings.material = {{"kind", "unlit"}, {"pattern", "soft"}};
        effect.settings.lifetime = {1000.0f, 1000.0f}; // frames are not run: they stay where born
        effect.emit(400);
    }
    std::vector<engine::GameObject*> goals;
    for (int i = 0; i < 100; ++i)
        goals.push_back(engine.scene().findByName("goal" + std::to_string(i)));
    const bool moving = state.range(2) != 0;
    renderer->render(engine.scene()); // meshes, shadow map and textures made before timing
    window->swap();
    float turn = 0.0f;
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        if (moving) {
            turn += 1.0f;
            for (engine::GameObject* goal : goals)
                goal->transform().setLocalEulerAngles({0.0f, turn, 0.0f});
        }
        renderer->render(engine.scene());
        window->swap(); // the frame is finished when it is shown
    }
    // Processor time per frame over every thread: on a busy machine the wall time says more about
    // the neighbours than about the frame, this much less.
    state.counters["cpuMsPerFrame"] = 1000.0 * (processSeconds() - cpuStart) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["items"] = double(renderer->lastDrawCount());
    state.counters["drawCalls"] = double(renderer->lastSceneDrawCalls());
    state.counters["casters"] = double(renderer->lastShadowCasterCount());
    renderer->setUiDrawList(nullptr);
    renderer->setTextCache(nullptr);
}
BENCHMARK(BM_RenderBattleFrame)
    ->ArgNames({"shadows", "extras", "moving", "detail"})
    ->Args({1, 0, 0, 1})
    ->Args({1, 0, 0, 0})
    ->Args({1, 0, 1, 1})
    ->Args({1, 0, 1, 0})
    ->Args({0, 0, 1, 1})
    ->Args({1, 1, 1, 1})
    ->Args({1, 2, 1, 1})
    ->Args({1, 2, 1, 0})
    ->Args({1, 3, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
