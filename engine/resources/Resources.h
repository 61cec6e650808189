// Assets by path under one asset root. A path has no file ending ("tankorb/kwib",
// "tankorb/tanks/03"); the file is found by trying the endings the asset kind allows. A missing
// asset answers null (an empty optional or a null pointer), never an error; a malformed one is
// an error naming the file and the position (logged by the plain loaders).
// Asynchronous loads complete in the task phase of a later frame (Engine drives update()).
#pragma once

#include "engine/resources/ResourceRequest.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template;
class AudioClip;

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    // The file of a text asset (".json", ".txt", ".xml", or the path as given), or empty.
    [[nodiscard]] std::optional<std::filesystem::path> resolveText(std::string_view path) const;
    // The contents of a text asset, or empty when there is no such asset.
    [[nodiscard]] std::optional<std::string> loadText(std::string_view path) const;

    // --- templates (".json") ---
    struct TemplateLoad {
        std::shared_ptr<const Template> value; // null when missing or malformed
        std::string error;                     // "file:line:col: ..." or "file: /path: ..." when malformed
        [[nodiscard]] bool missing() const { return !value && error.empty(); }
    };
    [[nodiscard]] TemplateLoad tryLoadTemplate(std::string_view path) const;
    // Null when missing; null and a log line with the error when malformed.
    [[nodiscard]] std::shared_ptr<const Template> loadTemplate(std::string_view path) const;

    // --- sound clips (".wav", ".ogg") ---
    // Null when missing or unreadable (logged). Headless nothing is decoded.
    [[nodiscard]] std::shared_ptr<AudioClip> loadClip(std::string_view path) const;
    [[nodiscard]] std::optional<std::filesystem::path> resolveClip(std::string_view path) const;

    // --- asynchronous variants: complete on a later frame ---
    std::shared_ptr<ResourceRequest<const Template>> loadTemplateAsync(std::string path);
    std::shared_ptr<ResourceRequest<AudioClip>> loadClipAsync(std::string path);
    std::shared_ptr<ResourceRequest<const std::string>> loadTextAsync(std::string path);
    [[nodiscard]] size_t pendingRequests() const { return pending_.size(); }

    // --- driven by the frame loop ---
    // The frame now running (requests made during it complete in a later one).
    void beginFrame(unsigned long long frame) { frame_ = frame; }
    // Completes every request made before the current frame.
    void update();

private:
    struct Pending {
        unsigned long long frame;
        std::function<void()> complete;
    };
    std::filesystem::path root_;
    unsigned long long frame_ = 0;
    std::vector<Pending> pending_;
};

} // namespace engine
