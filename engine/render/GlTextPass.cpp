#include "engine/render/GlTextPass.h"

#include "engine/render/GlProgram.h"

#include "engine/text/TextCache.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
uniform vec2 uViewport;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPixel / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";

} // namespace

std::unique_ptr<GlTextPass> GlTextPass::create(std::string* error) {
    std::unique_ptr<GlTextPass> pass(new GlTextPass());
    pass->program_ = GlProgram::build(kVertexShader, kFragmentShader, "text", error);
    if (!pass->program_)
        return nullptr;
    pass->uViewport_ = glGetUniformLocation(pass->program_, "uViewport");
    pass->uTexture_ = glGetUniformLocation(pass->program_, "uTexture");
    glGenVertexArrays(1, &pass->vao_);
    glBindVertexArray(pass->vao_);
    glGenBuffers(1, &pass->vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, pass->vbo_);
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return pass;
}

GlTextPass::~GlTextPass() {
    for (auto& [key, t] : textures_)
        glDeleteTextures(1, &t.id);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (program_)
        glDeleteProgram(program_);
}

void GlTextPass::dropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.bitmap.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned GlTextPass::textureFor(const std::shared_ptr<const TextBitmap>& bitmap) {
    if (auto it = textures_.find(bitmap.get()); it != textures_.end()) {
        // A live weak pointer at this address is this very bitmap; an expired one was a bitmap
        // that died since the last frame and whose address the new one has taken.
        if (!it->second.bitmap.expired())
            return it->second.id;
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap->rgba.data());
    textures_[bitmap.get()] = Texture{bitmap, id};
    return id;
}

void GlTextPass::draw(TextCache& cache, const std::vector<TextDraw>& texts, glm::ivec2 viewport) {
    if (!texts.empty())
        drawQuads(cache, texts, viewport);
    // After the quads, once this frame's bitmaps are let go: textures of texts the cache dropped
    // during the frame go now, not a frame later.
    dropDeadTextures();
}

void GlTextPass::drawQuads(TextCache& cache, const std::vector<TextDraw>& texts, glm::ivec2 viewport) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uViewport_, float(viewport.x), float(viewport.y));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Held until the frame's quads are drawn, so no texture of this frame is freed under it.
    std::vector<std::shared_ptr<const TextBitmap>> held;
    for (const TextDraw& t : texts) {
        std::shared_ptr<const TextBitmap> bitmap = cache.get(t.font, t.pixelSize, t.color, t.text);
        if (bitmap->empty())
            continue;
        held.push_back(bitmap);
        glBindTexture(GL_TEXTURE_2D, textureFor(bitmap));
        // Whole pixels, so texels land on pixels one to one.
        const float x0 = float(int(t.position.x)), y0 = float(int(t.position.y));
        const float x1 = x0 + float(bitmap->width), y1 = y0 + float(bitmap->height);
        // The bitmap's row 0 is its top: v = 0 at the top edge.
        const float quad[16] = {x0, y0, 0, 1, x1, y0, 1, 1, x0, y1, 0, 0, x1, y1, 1, 0};
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace engine
