/*
 * Finds assets under the root directory and loads them, at once or on a later frame. A path is
 * resolved to a file by trying endings, then the file is read and parsed. The Async methods only
 * queue a closure stamped with the current frame; update() runs the due ones, doing the loading
 * itself on the calling thread. A request's asset is set before it completes, since onLoaded()
 * callbacks read it at that moment.
 */
#include "engine/resources/Resources.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Earlier endings win when several files exist. The error_code overload keeps a failed file query
// from throwing; it counts as no file.
std::optional<std::filesystem::path> firstFile(const std::filesystem::path& root, std::string_view path,
                                               std::initializer_list<const char*> endings) {
    for (const char* ending : endings) {
        std::filesystem::path file = root / (std::string(path) + ending);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return std::nullopt;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares case exactly: "hit.WAV" does not end in ".wav".
bool hasEnding(std::string_view path, std::initializer_list<std::string_view> endings) {
    for (std::string_view e : endings)
        if (path.size() >= e.size() && path.substr(path.size() - e.size()) == e)
            return true;
    return false;
}
} // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::resolveText(std::string_view path) const {
    return firstFile(root_, path, {".json", ".txt", ".xml", ""});
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    auto file = resolveText(path);
    if (!file)
        return std::nullopt;
    return readFile(*file);
}

// A missing file leaves both value and error empty, which is how callers tell it from one that
// cannot be read or parsed.
Resources::TemplateLoad Resources::tryLoadTemplate(std::string_view path) const {
    TemplateLoad out;
    auto file = hasEnding(path, {".json"}) ? firstFile(root_, path, {""}) : firstFile(root_, path, {".json"});
    if (!file)
        return out;
    auto text = readFile(*file);
    if (!text) {
        out.error = file->string() + ": cannot be read";
        return out;
    }
    TemplateParse parsed = Template::fromText(*text, file->string());
    out.value = std::move(parsed.value);
    out.error = std::move(parsed.error);
    return out;
}

std::shared_ptr<const Template> Resources::loadTemplate(std::string_view path) const {
    TemplateLoad load = tryLoadTemplate(path);
    if (!load.error.empty())
        log(load.error);
    return load.value;
}

std::optional<std::filesystem::path> Resources::resolveClip(std::string_view path) const {
    if (hasEnding(path, {".wav", ".ogg"}))
        return firstFile(root_, path, {""});
    return firstFile(root_, path, {".wav", ".ogg"});
}

std::shared_ptr<AudioClip> Resources::loadClip(std::string_view path) const {
    auto file = resolveClip(path);
    if (!file)
        return nullptr;
    // Only the length is read here; the clip is given the file's path, and its stem as the name,
    // so sfx/hit.ogg becomes "hit".
    auto length = AudioClip::readLength(*file);
    if (!length) {
        logf("{}: not a readable WAV or Ogg Vorbis file", file->string());
        return nullptr;
    }
    return std::make_shared<AudioClip>(file->stem().string(), *file, *length);
}

std::shared_ptr<ResourceRequest<const Template>> Resources::loadTemplateAsync(std::string path) {
    auto request = std::make_shared<ResourceRequest<const Template>>();
    // The closure shares ownership of the request, so the request lives until it has run even if
    // the caller drops it.
    pending_.push_back({frame_, [this, request, path = std::move(path)] {
                            TemplateLoad load = tryLoadTemplate(path);
                            request->setAsset(load.value);
                            if (!load.error.empty()) {
                                log(load.error);
                                request->fail(load.error);
                            } else {
                                request->complete();
                            }
                        }});
    return request;
}

std::shared_ptr<ResourceRequest<AudioClip>> Resources::loadClipAsync(std::string path) {
    auto request = std::make_shared<ResourceRequest<AudioClip>>();
    pending_.push_back({frame_, [this, request, path = std::move(path)] {
                            request->setAsset(loadClip(path));
                            request->complete();
                        }});
    return request;
}

std::shared_ptr<ResourceRequest<const std::string>> Resources::loadTextAsync(std::string path) {
    auto request = std::make_shared<ResourceRequest<const std::string>>();
    pending_.push_back({frame_, [this, request, path = std::move(path)] {
                            if (auto text = loadText(path))
                                request->setAsset(std::make_shared<const std::string>(std::move(*text)));
                            request->complete();
                        }});
    return request;
}

void Resources::update() {
    // Completion callbacks may ask for more: those join the list for a later frame.
    std::vector<Pending> work = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied before callbacks add to it.
    pending_.clear();
    std::vector<Pending> keep;
    for (Pending& p : work) {
        // A request queued in frame 7 is kept while frame_ is 7 and runs once it is 8 or more.
        if (p.frame < frame_)
            p.complete();
        else
            keep.push_back(std::move(p));
    }
    // Requests made by callbacks go behind those still waiting, which keeps the queue in the order
    // of asking.
    for (Pending& p : pending_)
        keep.push_back(std::move(p));
    pending_ = std::move(keep);
}

} // namespace engine
