// Compiling and linking a GLSL program from a vertex and a fragment shader, with the driver's
// log in the error text. Needs a current OpenGL context.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class GlProgram {
public:
    GlProgram() = delete;
    // The linked program's name, or 0 when a stage does not compile or the program does not link;
    // then `error` (when given) says which ("<what> vertex shader: <log>") and nothing is left
    // allocated. The caller owns the program (glDeleteProgram).
    [[nodiscard]] static unsigned build(const char* vertexSource, const char* fragmentSource,
                                        std::string_view what, std::string* error);
};

} // namespace engine
