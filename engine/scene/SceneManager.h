// Loads scenes by name from "scenes/<Name>.json" under the asset root ({"objects": [node...]}).
// A load replaces the scene's objects, except those kept with dontDestroyOnLoad.
// loadSceneAsync spreads the work over later frames: the frame after the call reads and checks
// the file (progress 0.5), the next one replaces the objects (progress 1, done). A missing or
// malformed scene fails the operation (logged) and leaves the current scene untouched.
#pragma once

#include "engine/core/AsyncOperation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Resources;
class Template;

class SceneManager {
public:
    // Does not own `scene` or `resources`; both must outlive the manager.
    SceneManager(Scene& scene, Resources& resources);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);

    struct LoadResult {
        bool ok = false;
        std::string error;
    };
    // Loads at once (start-up, tools, tests). Safe inside a hook too: objects replaced there are
    // finished at once and released after the walk.
    LoadResult loadScene(std::string_view name);

    // The name of the last scene loaded ("" before any).
    [[nodiscard]] const std::string& activeSceneName() const { return active_; }
    [[nodiscard]] bool loading() const { return !pending_.empty(); }
    // The resource path of a scene ("scenes/Tankorb_Main").
    [[nodiscard]] static std::string scenePath(std::string_view name);

    // --- driven by the frame loop ---
    // The frame now running (loads asked for during it start in a later one).
    void beginFrame(unsigned long long frame) { frame_ = frame; }
    // Task phase: advances loads asked for in earlier frames.
    void update();

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::vector<std::shared_ptr<const Template>> objects; // checked, waiting to replace
        unsigned long long startFrame = 0;
        unsigned long long readFrame = 0;
        bool read = false;
    };
    // Reads and checks the scene file; empty error on success.
    std::string readScene(std::string_view name, std::vector<std::shared_ptr<const Template>>& out);
    void replaceObjects(std::string_view name, const std::vector<std::shared_ptr<const Template>>& objects);

    Scene& scene_;
    Resources& resources_;
    std::string active_;
    std::vector<Pending> pending_;
    unsigned long long frame_ = 0;
};

} // namespace engine
