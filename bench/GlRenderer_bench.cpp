// One frame of a battle-sized scene (about 100 bodies of every shape and material, a ground
// plane, the light) drawn by the GL renderer at 540 x 960 and shown, under whatever display
// there is (Xvfb's software renderer in CI). Reports the median over repetitions. Skipped
// without a display.
#include "engine/runtime/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/window/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

void buildBattle(engine::Scene& scene) {
    using nlohmann::json;
    engine::GameObject& camera = scene.createObject("Main Camera");
    camera.transform().setPosition({0, 4, -14});
    camera.transform().setEulerAngles({12, 0, 0});
    camera.data()["camera"] = {
        {"fov", 60}, {"near", 0.3}, {"far", 200}, {"clearColor", {0.55, 0.75, 0.95, 1}}};
    engine::GameObject& light = scene.createObject("Directional Light");
    light.transform().setEulerAngles({50, -30, 0});
    light.data()["light"] = {{"color", {1, 0.96, 0.84}}, {"intensity", 1}};
    engine::GameObject& ground = scene.createObject("ground");
    ground.data()["mesh"] = {{"type", "plane"}, {"size", {60, 60}}};
    ground.data()["material"] = {{"color", {0.45, 0.6, 0.35}}};

    const char* shapes[] = {"box", "sphere", "cylinder", "cone", "capsule"};
    const json materials[] = {
        {{"color", {0.6, 0.85, 1.0, 0.35}}, {"kind", "glass"}}, // glass
        {{"color", {0.6, 0.4, 0.2}}},                           // wood
        {{"color", {0.55, 0.55, 0.58}}},                        // stone
        {{"color", {0.9, 0.1, 0.1}}, {"kind", "unlit"}},        // bomb
    };
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& body = scene.createObject("body" + std::to_string(i));
        body.transform().setPosition(
            {float(i % 10) - 4.5f, 0.5f + float(i / 10) * 0.9f, 6.0f + float(i % 3)});
        body.transform().setEulerAngles({0, float(i * 17 % 360), 0});
        body.data()["mesh"] = {{"type", shapes[i % 5]}, {"size", 0.8}};
        body.data()["material"] = materials[i % 4];
    }
}

void BM_GlRendererBattleFrame(benchmark::State& state) {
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
    engine::Engine engine(engineConfig);
    buildBattle(engine.scene());
    renderer->render(engine.scene()); // meshes uploaded before timing
    window->swap();
    for (auto _ : state) {
        renderer->render(engine.scene());
        window->swap(); // the frame is finished when it is shown
    }
    state.counters["bodies"] = double(renderer->lastDrawCount());
}
BENCHMARK(BM_GlRendererBattleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
