// Reads what kind of picture a file is and how big, from its header alone (PNG and JPEG), without
// decoding it: packages learn the sizes of their picture files this way, and the loader refuses
// downloads that are neither kind before decoding anything.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace uikit {

class UiImageProbe {
public:
    struct Info {
        std::string format; // "png" or "jpeg"; empty when neither
        glm::ivec2 size{0}; // 0 when the header does not say
    };
    [[nodiscard]] static Info probe(std::string_view bytes);
};

} // namespace uikit
