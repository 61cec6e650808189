/*
 * Compiles two shader stages and links them into a program, handing the driver's log back as text.
 * compile() does one stage; build() runs it for both and deletes what it made so far when a later
 * step fails. A return of 0 means failure, and `error` is written in that case alone.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

unsigned compile(GLenum type, const char* source, std::string_view what, std::string* error) {
    unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Longer logs are cut to 1023 characters and the closing zero.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error)
            *error =
                std::string(what) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string_view what,
                          std::string* error) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertexSource, what, error);
    if (!vs)
        return 0;
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragmentSource, what, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so marking both for deletion here covers
    // the failed link as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error)
            *error = std::string(what) + " shader program: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace engine
