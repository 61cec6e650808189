#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameMark.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/PhysicsHook.h"
#include "engine/core/StaticState.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::vector<Engine*>& engines() {
    static std::vector<Engine*> stack;
    return stack;
}

// Written by a signal handler, read by the frame loop: the one kind of object both may share.
volatile std::sig_atomic_t stopSignalNumber = 0;
StaticState::Registrar resetStopSignal{[] { stopSignalNumber = 0; }};

// Accumulated frame lengths are sums of 1/60; allow for their rounding against the 0.02 step.
constexpr double kStepEpsilon = 1e-9;
} // namespace

// Declaration order is destruction order reversed: the scene goes first, while every service
// its behaviours' onDestroy hooks may reach still exists.
struct Engine::Impl {
    explicit Impl(const EngineConfig& config)
        : random(config.seed), resources(config.assetRoot), audio(config.headless), scene(time),
          scenes(scene, resources) {
        audio.setTimeSource(&time);
    }

    Time time;
    Clock clock;
    Random random;
    Resources resources;
    Preferences prefs;
    CredentialStore credentials;
    HttpClient http;
    Input input;
    AudioSystem audio;
    std::unique_ptr<Renderer> renderer = std::make_unique<NullRenderer>();
    std::unique_ptr<PhysicsHook> physics;
    std::unique_ptr<Platform> platform;
    Scene scene;
    SceneManager scenes;

    FrameMark frameMarks;
    PendingProbe pendingProbe;
    double accumulator = 0.0;
    bool quit = false;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    // Headless pacing while requests are in flight: the moment (wall, virtual) it began.
    bool pacing = false;
    std::chrono::steady_clock::time_point paceWall;
    double paceVirtual = 0.0;
};

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    engines().push_back(this);
    impl_ = std::make_unique<Impl>(config_);
    BehaviourRegistry::add<AudioSource>("AudioSource");
}

Engine::~Engine() {
    // The objects go first, while every service (and Engine::get()) is still there for their
    // onDisable/onDestroy hooks.
    impl_->scene.destroyAll();
    impl_.reset();
    std::erase(engines(), this);
}

Engine& Engine::get() {
    assert(!engines().empty() && "no engine");
    return *engines().back();
}

bool Engine::exists() {
    return !engines().empty();
}

Time& Engine::time() {
    return impl_->time;
}
Clock& Engine::clock() {
    return impl_->clock;
}
Random& Engine::random() {
    return impl_->random;
}
Resources& Engine::resources() {
    return impl_->resources;
}
Preferences& Engine::prefs() {
    return impl_->prefs;
}
CredentialStore& Engine::credentials() {
    return impl_->credentials;
}
SceneManager& Engine::scenes() {
    return impl_->scenes;
}
Scene& Engine::scene() {
    return impl_->scene;
}
Input& Engine::input() {
    return impl_->input;
}
AudioSystem& Engine::audio() {
    return impl_->audio;
}
HttpClient& Engine::http() {
    return impl_->http;
}
Renderer& Engine::renderer() {
    return *impl_->renderer;
}

void Engine::setRenderer(std::unique_ptr<Renderer> renderer) {
    impl_->renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Engine::setPhysicsHook(std::unique_ptr<PhysicsHook> physics) {
    impl_->physics = std::move(physics);
}
PhysicsHook* Engine::physicsHook() {
    return impl_->physics.get();
}
void Engine::setPlatform(std::unique_ptr<Platform> platform) {
    impl_->platform = std::move(platform);
}

void Engine::sendMessage(std::string objectName, std::string method, std::string arg) {
    impl_->scene.sendMessage(std::move(objectName), std::move(method), std::move(arg));
}

void Engine::setPendingProbe(PendingProbe probe) {
    impl_->pendingProbe = std::move(probe);
}

void Engine::quit() {
    impl_->quit = true;
}
bool Engine::quitRequested() const {
    return impl_->quit;
}

void Engine::signalStop(int signal) noexcept {
    stopSignalNumber = signal;
}
int Engine::stopSignal() noexcept {
    return stopSignalNumber;
}

void Engine::runFrame() {
    Impl& m = *impl_;
    using Clock = std::chrono::steady_clock;

    // --- frame length ---
    double frameSeconds;
    if (m.platform) {
        frameSeconds = m.platform->waitNextFrame();
        m.platform->pollEvents(*this);
    } else {
        frameSeconds = config_.headlessFrameSeconds;
        // While a request is in flight, virtual time must not outrun the wall clock, so that a
        // server's answer arrives at the game time it would on a device.
        size_t pending = m.pendingProbe ? m.pendingProbe() : m.http.pendingCount();
        if (pending == 0) {
            m.pacing = false;
        } else {
            auto now = Clock::now();
            if (!m.pacing) {
                m.pacing = true;
                m.paceWall = now;
                m.paceVirtual = m.time.unscaledTime();
            }
            double ahead = m.time.unscaledTime() + frameSeconds - m.paceVirtual;
            auto target = m.paceWall +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ahead));
            if (target > now)
                std::this_thread::sleep_until(target);
        }
    }
    m.time.beginFrame(frameSeconds);
    if (m.platform)
        m.time.setRealtimeSinceStartup(std::chrono::duration<double>(Clock::now() - m.wallStart).count());
    else
        m.time.setRealtimeSinceStartup(m.time.unscaledTime());
    const unsigned long long frame = m.time.frameCount();
    m.resources.beginFrame(frame);
    m.scenes.beginFrame(frame);

    // 1. network, messages, input
    m.http.poll();
    m.scene.deliverMessages();
    for (bool focus : m.input.beginFrame())
        m.scene.deliverFocus(focus);

    // 2. fixed steps
    const double step = Time::kFixedDeltaTime;
    m.accumulator += m.time.deltaTime();
    int steps = 0;
    while (m.accumulator + kStepEpsilon >= step && steps < config_.maxFixedStepsPerFrame) {
        m.accumulator -= step;
        ++steps;
        m.time.beginFixedStep();
        m.scene.runFixedUpdate();
        if (m.physics) {
            m.physics->step(step);
            m.physics->dispatchContacts(m.scene);
        }
        m.time.endFixedStep();
    }
    // Beyond the cap the time is dropped rather than owed to later frames.
    if (m.accumulator + kStepEpsilon >= step)
        m.accumulator = std::fmod(m.accumulator, step);
    if (m.accumulator < 0.0)
        m.accumulator = 0.0;

    // 3. frame hooks
    m.scene.runUpdate();

    // 4. loads and tasks
    m.scenes.update();
    m.resources.update();
    m.scene.runTasks();

    // 5. end of frame
    m.scene.runLateUpdate();
    m.scene.runEndOfFrameTasks();
    m.audio.update(m.time.time());

    // 6. deferred destruction
    m.scene.flushDestroyed();

    // 7. render
    m.renderer->render(m.scene);
    if (m.platform) {
        m.platform->present();
        m.frameMarks.afterPresent();
    }
}

void Engine::watchFrameMark(std::string name, std::function<bool()> ready) {
    impl_->frameMarks.watch(std::move(name), std::move(ready));
}

void Engine::run(double seconds) {
    while (!impl_->quit && stopSignalNumber == 0 && (seconds < 0.0 || impl_->time.unscaledTime() + kStepEpsilon < seconds))
        runFrame();
}

} // namespace engine
