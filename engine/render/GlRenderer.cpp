#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlProgram.h"
#include "engine/window/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * world;
}
)";

// uKind: 0 lit, 1 unlit, 2 glass (MaterialKind order).
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uKind;
uniform float uShininess;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    if (uKind == 1) {
        fragColor = uColor;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 toLight = -normalize(uLightDir);
    vec3 toEye = normalize(uCameraPos - vWorld);
    float diffuse = max(dot(n, toLight), 0.0);
    float specular = 0.0;
    if (uShininess > 0.0 && diffuse > 0.0)
        specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), uShininess);
    vec3 rgb = uColor.rgb * (uAmbient + (1.0 - uAmbient) * diffuse) * uLightColor;
    float alpha = uColor.a;
    if (uKind == 2) {
        // Glass: a strong highlight and a bright, more opaque rim where it is seen edge-on.
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
        rgb = mix(rgb + 0.9 * specular * uLightColor, vec3(1.0), 0.5 * rim);
        alpha = clamp(alpha + 0.5 * rim + specular, 0.0, 1.0);
    } else {
        rgb += 0.25 * specular * uLightColor;
    }
    fragColor = vec4(rgb, alpha);
}
)";

} // namespace

glm::u8vec4 GlRenderer::Capture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return glm::u8vec4(0);
    size_t row = size_t(height - 1 - y);
    size_t i = (row * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

GlRenderer::GlRenderer(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {}

std::unique_ptr<GlRenderer> GlRenderer::create(std::shared_ptr<SdlWindow> window, std::string* error) {
    if (!window) {
        if (error)
            *error = "no window";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(window)));
    renderer->window_->makeCurrent();
    if (!renderer->buildProgram(error))
        return nullptr;
    renderer->camera_.viewport = glm::vec2(renderer->window_->drawableSize());
    return renderer;
}

GlRenderer::~GlRenderer() {
    window_->makeCurrent();
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    textPass_.reset(); // its GL objects go while the context is current
    releaseTarget();
    if (program_)
        glDeleteProgram(program_);
}

bool GlRenderer::buildProgram(std::string* error) {
    program_ = GlProgram::build(kVertexShader, kFragmentShader, "scene", error);
    if (!program_)
        return false;
    uModel_ = glGetUniformLocation(program_, "uModel");
    uNormalMat_ = glGetUniformLocation(program_, "uNormalMat");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uKind_ = glGetUniformLocation(program_, "uKind");
    uShininess_ = glGetUniformLocation(program_, "uShininess");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uLightColor_ = glGetUniformLocation(program_, "uLightColor");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uCameraPos_ = glGetUniformLocation(program_, "uCameraPos");
    return true;
}

void GlRenderer::releaseTarget() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (colorBuffer_)
        glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_)
        glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colorBuffer_ = depthBuffer_ = 0;
    targetSize_ = glm::ivec2(0);
    hasFrame_ = false;
}

void GlRenderer::ensureTarget(glm::ivec2 size) {
    if (size == targetSize_ && fbo_)
        return;
    releaseTarget();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logf("Renderer: framebuffer of {}x{} is incomplete", size.x, size.y);
    targetSize_ = size;
}

const GlRenderer::GpuMesh& GlRenderer::mesh(const MeshDef& def) {
    MeshKey key{int(def.shape), def.size.x, def.size.y, def.size.z};
    if (auto it = meshes_.find(key); it != meshes_.end())
        return it->second;
    PrimitiveMesh data = PrimitiveMesh::build(def);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices().size() * sizeof(MeshVertex)),
                 data.vertices().data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices().size() * sizeof(uint32_t)),
                 data.indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    m.indexCount = int(data.indices().size());
    return meshes_.emplace(key, m).first->second;
}

void GlRenderer::draw(const DrawItem& item) {
    const GpuMesh& m = mesh(item.mesh);
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uNormalMat_, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4fv(uColor_, 1, glm::value_ptr(item.material.color));
    glUniform1i(uKind_, int(item.material.kind));
    glUniform1f(uShininess_, item.material.shininess);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::render(Scene& scene) {
    window_->makeCurrent();
    const glm::ivec2 size = glm::max(window_->drawableSize(), glm::ivec2(1));
    ensureTarget(size);
    camera_ = Camera::fromScene(scene, glm::vec2(size));
    const DirectionalLight light = DirectionalLight::fromScene(scene);
    list_.collect(scene, camera_);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size.x, size.y);
    glClearColor(camera_.clearColor.r, camera_.clearColor.g, camera_.clearColor.b, camera_.clearColor.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind so that cross(b - a, c - a) points outward; in the left-handed world that is
    // clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    glUseProgram(program_);
    const glm::mat4 viewProj = camera_.projectionMatrix() * camera_.viewMatrix();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light.direction));
    const glm::vec3 lightColor = light.color * light.intensity;
    glUniform3fv(uLightColor_, 1, glm::value_ptr(lightColor));
    glUniform1f(uAmbient_, light.ambient);
    glUniform3fv(uCameraPos_, 1, glm::value_ptr(camera_.position));

    for (const DrawItem& item : list_.opaque())
        draw(item);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : list_.transparent()) {
        glCullFace(GL_FRONT); // the far side first, seen through the near one
        draw(item);
        glCullFace(GL_BACK);
        draw(item);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);

    drawTexts(size);

    // Show it: copy the frame to the window's back buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    hasFrame_ = true;
    drawCount_ = list_.opaque().size() + list_.transparent().size();
    ++frames_;
}

void GlRenderer::drawTexts(glm::ivec2 size) {
    std::vector<TextDraw> texts;
    texts.swap(texts_);
    if (texts.empty() && !textPass_)
        return;
    if (!textCache_) {
        if (!texts.empty() && !warnedNoCache_)
            log("Renderer: texts were queued but no text cache is set; they are not drawn");
        warnedNoCache_ = warnedNoCache_ || !texts.empty();
        return;
    }
    if (!textPass_ && !textPassFailed_) {
        std::string error;
        textPass_ = GlTextPass::create(&error);
        if (!textPass_) {
            textPassFailed_ = true;
            logf("Renderer: no text: {}", error);
        }
    }
    if (textPass_)
        textPass_->draw(*textCache_, texts, size);
}

glm::ivec2 GlRenderer::screenSize() const {
    return window_->drawableSize();
}

GlRenderer::Capture GlRenderer::capture() {
    Capture c;
    if (!hasFrame_ || !fbo_)
        return c;
    window_->makeCurrent();
    c.width = targetSize_.x;
    c.height = targetSize_.y;
    std::vector<uint8_t> bottomUp(size_t(c.width) * size_t(c.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; images run top-down.
    c.rgba.resize(bottomUp.size());
    const size_t stride = size_t(c.width) * 4;
    for (int y = 0; y < c.height; ++y)
        std::copy_n(bottomUp.begin() + std::ptrdiff_t(size_t(y) * stride), stride,
                    c.rgba.begin() + std::ptrdiff_t(size_t(c.height - 1 - y) * stride));
    return c;
}

std::string GlRenderer::saveScreenshot(const std::filesystem::path& file) {
    Capture c = capture();
    if (c.rgba.empty())
        return "no frame has been drawn yet";
    // The picture is opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < c.rgba.size(); i += 4)
        c.rgba[i] = 255;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(c.rgba.data(), c.width, c.height, 32,
                                                              c.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return std::string("cannot make the image: ") + SDL_GetError();
    std::string result;
    if (IMG_SavePNG(surface, file.string().c_str()) != 0)
        result = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return result;
}

} // namespace engine
