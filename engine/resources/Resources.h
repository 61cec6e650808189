// Assets by path under one asset root. A path has no file ending ("tankorb/kwib",
// "tankorb/tanks/03"); the file is found by trying the endings the asset kind allows. A missing
// asset answers null (an empty optional or a null pointer), never an error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

    // The file of a text asset (".json", ".txt", ".xml", or the path as given), or empty.
    [[nodiscard]] std::optional<std::filesystem::path> resolveText(std::string_view path) const;
    // The contents of a text asset, or empty when there is no such asset.
    [[nodiscard]] std::optional<std::string> loadText(std::string_view path) const;

private:
    std::filesystem::path root_;
};

} // namespace engine
