#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::resolveText(std::string_view path) const {
    static constexpr const char* kEndings[] = {".json", ".txt", ".xml", ""};
    for (const char* ending : kEndings) {
        std::filesystem::path file = root_ / (std::string(path) + ending);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    auto file = resolveText(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace engine
