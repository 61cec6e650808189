// The engine: owns every engine service and runs the frame loop. One engine is current at a
// time (the game's code reaches it through Engine::get(), as a service locator); tests create a
// fresh one per test. Frame order: docs/frame-order.md.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {

class Time;
class Clock;
class Random;
class Resources;
class Preferences;
class SceneManager;
class Input;
class AudioSystem;
class HttpClient;
class Scene;

struct EngineConfig {
    std::filesystem::path assetRoot;       // where every asset path is resolved
    bool headless = true;                  // no window, no audio device, virtual clock
    unsigned long long seed = 0;           // seeds Random
    // Fixed frame length of the headless virtual clock, in seconds.
    double headlessFrameSeconds = 1.0 / 60.0;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine (the most recently constructed one still alive). Asserts if none.
    [[nodiscard]] static Engine& get();
    [[nodiscard]] static bool exists();

    [[nodiscard]] const EngineConfig& config() const { return config_; }
    [[nodiscard]] Time& time();
    [[nodiscard]] Clock& clock();
    [[nodiscard]] Random& random();
    [[nodiscard]] Resources& resources();
    [[nodiscard]] Preferences& prefs();
    [[nodiscard]] SceneManager& scenes();
    [[nodiscard]] Scene& scene();   // the active scene
    [[nodiscard]] Input& input();
    [[nodiscard]] AudioSystem& audio();
    [[nodiscard]] HttpClient& http();

    // Runs one frame of the given real length (headless: the fixed frame length).
    void runFrame();
    // Runs frames until quit() is called or the game time reaches `seconds` (< 0: no limit).
    void run(double seconds = -1.0);
    void quit();
    [[nodiscard]] bool quitRequested() const;

private:
    struct Impl;
    EngineConfig config_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
