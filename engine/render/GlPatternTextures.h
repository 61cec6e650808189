// The textures of the material patterns (MaterialPatterns) as one GL texture array, a layer per
// pattern, read from "textures/<name>.png" under an asset root on first use, mipmapped and
// repeating. A texture that is missing, unreadable or of another size than the first is logged
// once and its layer left neutral (grey for the patterns that multiply, clear for the others), so
// such surfaces show their plain colour. Needs the GL context current when it loads and goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class GlPatternTextures {
public:
    static constexpr int kSize = 128; // texels on each side of every layer

    GlPatternTextures() = default;
    ~GlPatternTextures();
    GlPatternTextures(const GlPatternTextures&) = delete;
    GlPatternTextures& operator=(const GlPatternTextures&) = delete;

    // Loads the layers from `root` unless they were loaded from it already; the texture of the
    // array (0 before anything was loaded).
    unsigned ensure(const std::filesystem::path& root);
    [[nodiscard]] unsigned texture() const { return texture_; }
    // The patterns whose file could not be used, by name.
    [[nodiscard]] const std::vector<std::string>& missing() const { return missing_; }

private:
    unsigned texture_ = 0;
    std::filesystem::path root_;
    std::vector<std::string> missing_;
};

} // namespace engine
