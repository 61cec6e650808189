// The engine: owns every engine service and runs the frame loop. One engine is current at a
// time (the game's code reaches it through Engine::get(), as a service locator); tests create a
// fresh one per test. Frame order: docs/frame-order.md.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Time;
class Clock;
class Random;
class Resources;
class Preferences;
class CredentialStore;
class SceneManager;
class Input;
class AudioSystem;
class HttpClient;
class Scene;
class Renderer;
class PhysicsHook;
class Platform;

struct EngineConfig {
    std::filesystem::path assetRoot; // where every asset path is resolved
    bool headless = true;            // no window, no audio device, virtual clock
    unsigned long long seed = 0;     // seeds Random
    // Fixed frame length of the headless virtual clock, in seconds.
    double headlessFrameSeconds = 1.0 / 60.0;
    // Most fixed steps one frame may run; time beyond them is dropped (no spiral of death).
    int maxFixedStepsPerFrame = 8;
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
    // Secrets (login tokens): memory only until the program connects it to the desktop's
    // protected storage (CredentialStore::openSecretService), so tests never reach a keyring.
    [[nodiscard]] CredentialStore& credentials();
    [[nodiscard]] SceneManager& scenes();
    [[nodiscard]] Scene& scene(); // the active scene
    [[nodiscard]] Input& input();
    [[nodiscard]] AudioSystem& audio();
    [[nodiscard]] HttpClient& http();
    [[nodiscard]] Renderer& renderer();

    // Replaces the renderer (default: the null renderer).
    void setRenderer(std::unique_ptr<Renderer> renderer);
    // Installs the physics world's step (null: none). Owned by the engine.
    void setPhysicsHook(std::unique_ptr<PhysicsHook> physics);
    [[nodiscard]] PhysicsHook* physicsHook();
    // Installs the window platform (null: headless virtual clock). Owned by the engine.
    void setPlatform(std::unique_ptr<Platform> platform);

    // Queues a message for the behaviours of the first live object with that name; delivered at
    // the start of the next frame (see Scene::sendMessage). Safe from any thread.
    void sendMessage(std::string objectName, std::string method, std::string arg);

    // How many network requests are in flight (default: http().pendingCount()). While it is
    // above 0 the headless loop keeps its virtual time from running ahead of wall time.
    using PendingProbe = std::function<size_t()>;
    void setPendingProbe(PendingProbe probe);

    // Start-up timing from outside: after the first presented frame for which `ready` holds,
    // "<name> swapped at ..." is written to stderr (see FrameMark; only while
    // TANKORB_MARK_FIRST_FRAME is set, and only with a window).
    void watchFrameMark(std::string name, std::function<bool()> ready);

    // Runs one frame of the given real length (headless: the fixed frame length).
    void runFrame();
    // Runs frames until quit() is called or the unscaled engine time reaches `seconds`
    // (< 0: no limit). Unscaled, so that a paused game (time scale 0) still ends.
    void run(double seconds = -1.0);
    void quit();
    [[nodiscard]] bool quitRequested() const;

    // A stop asked from outside the program (SIGINT, SIGTERM): run() returns before its next
    // frame, as after quit(). Safe in a signal handler: it only stores the signal number, for
    // every engine of the process. stopSignal() is that number, 0 while none came; a reset of the
    // process-wide state (StaticState) clears it.
    static void signalStop(int signal) noexcept;
    [[nodiscard]] static int stopSignal() noexcept;

private:
    struct Impl;
    EngineConfig config_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
