/*
 * Swaps the scene's contents for those described in a JSON scene file, either at once or spread
 * over frames. Both routes turn the whole file into checked templates before they clear and refill
 * the scene, so a bad file leaves the running objects alone. Deferred loads wait in pending_ in
 * request order. update() moves each one by at most one step per frame, comparing frame_, which
 * beginFrame() must have advanced, with the frame of the previous step.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/util/Json.h"

#include <fmt/format.h>

namespace engine {

SceneManager::SceneManager(Scene& scene, Resources& resources) : scene_(scene), resources_(resources) {}

std::string SceneManager::scenePath(std::string_view name) {
    return fmt::format("scenes/{}", name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    Pending p;
    p.name = std::string(name);
    p.op = std::make_shared<AsyncOperation>();
    p.startFrame = frame_;
    pending_.push_back(std::move(p));
    // p.op has been moved from, so the operation is taken from the list. The file is not looked at
    // yet: a bad name shows up later as a failed operation.
    return pending_.back().op;
}

std::string SceneManager::readScene(std::string_view name,
                                    std::vector<std::shared_ptr<const Template>>& out) {
    const std::string path = scenePath(name);
    const std::filesystem::path file = resources_.root() / (path + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return fmt::format("scene not found: {} ({})", name, file.string());
    auto text = resources_.loadText(path);
    if (!text)
        return fmt::format("scene not readable: {} ({})", name, file.string());
    JsonParse parsed = parseJson(*text, file.string());
    if (!parsed.value)
        return parsed.error;
    const nlohmann::json& root = *parsed.value;
    auto objects = root.is_object() ? root.find("objects") : root.end();
    if (!root.is_object() || objects == root.end() || !objects->is_array())
        return fmt::format("{}: a scene file must be {{\"objects\": [...]}}", file.string());
    for (size_t i = 0; i < objects->size(); ++i) {
        // On a failure out keeps the nodes parsed before it; both callers then discard the list.
        TemplateParse t = Template::fromJson((*objects)[i], file.string(), fmt::format("/objects/{}", i));
        if (!t.value)
            return t.error;
        out.push_back(std::move(t.value));
    }
    return "";
}

void SceneManager::replaceObjects(std::string_view name,
                                  const std::vector<std::shared_ptr<const Template>>& objects) {
    // onDestroy hooks run here still see the old active name, while awake hooks run by
    // instantiate() see the new one.
    scene_.clearForLoad();
    active_ = std::string(name);
    for (const auto& t : objects)
        (void)scene_.instantiate(*t);
}

SceneManager::LoadResult SceneManager::loadScene(std::string_view name) {
    std::vector<std::shared_ptr<const Template>> objects;
    std::string error = readScene(name, objects);
    if (!error.empty()) {
        logf("Scene load failed: {}", error);
        return {false, error};
    }
    replaceObjects(name, objects);
    return {true, ""};
}

void SceneManager::update() {
    const unsigned long long frame = frame_;
    // Callbacks may start new loads: work on the current list and append what they add.
    std::vector<Pending> work = std::move(pending_);
    pending_.clear();
    std::vector<Pending> keep;
    for (Pending& p : work) {
        if (!p.read) {
            // A load asked for in frame 10 is read in frame 11 at the earliest and replaces the
            // objects in frame 12, even if update() runs twice in one frame.
            if (frame <= p.startFrame) {
                keep.push_back(std::move(p));
                continue;
            }
            std::string error = readScene(p.name, p.objects);
            if (!error.empty()) {
                logf("Scene load failed: {}", error);
                p.op->fail(error);
                continue;
            }
            p.read = true;
            p.readFrame = frame;
            p.op->setProgress(0.5f);
            keep.push_back(std::move(p));
        } else if (frame > p.readFrame) {
            replaceObjects(p.name, p.objects);
            p.op->complete();
        } else {
            keep.push_back(std::move(p));
        }
    }
    // Loads added by hooks or callbacks go behind the older ones, which keeps request order.
    for (Pending& p : pending_)
        keep.push_back(std::move(p));
    pending_ = std::move(keep);
}

} // namespace engine
