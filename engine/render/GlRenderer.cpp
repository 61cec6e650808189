/*
 * Draws a whole frame into an offscreen target and copies it to the window's back buffer. render()
 * sets the order: UI object textures, batches, shadow map, scene with its sky, queued texts, UI,
 * then present(). The scene and shadow passes read the same batches, while the UI objects have a
 * separate set. Because the finished picture stays in the offscreen target, capture() and
 * saveScreenshot() can read it back later. The passes share one GL context, made current on entry
 * to the public calls that need it.
 */
#include "engine/render/GlRenderer.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlDrawBatches.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlScenePass.h"
#include "engine/render/GlSkyPass.h"
#include "engine/core/Time.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/Resources.h"
#include "engine/window/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

namespace engine {
namespace {

// Shows the finished frame: one triangle over the whole window that copies the frame's texture
// pixel for pixel. (A framebuffer blit does the same, but software drivers build their blit
// shaders on first use, which made the first frame of a start about 30 ms later than this.)
const char* kPresentVertexShader = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// texelFetch takes whole pixel coordinates, so no filtering or rounding can alter the copy.
const char* kPresentFragmentShader = R"(#version 330 core
uniform sampler2D uFrame;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0);
}
)";

} // namespace

// Here y counts from the bottom while rgba is stored from the top. In a 200x100 capture, at(5, 0)
// reads row 99, so i = (99 * 200 + 5) * 4 = 79220. Points outside give transparent black.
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
    // On failure the half-built renderer is destroyed on return, so the destructor must cope with
    // passes that were never made.
    if (!renderer->buildPasses(error))
        return nullptr;
    // Gives the camera a usable viewport before the first render().
    renderer->camera_.viewport = glm::vec2(renderer->window_->drawableSize());
    return renderer;
}

GlRenderer::~GlRenderer() {
    // Every GL object goes while the context is current.
    window_->makeCurrent();
    textPass_.reset();
    uiPass_.reset();
    skyPass_.reset();
    patterns_.reset();
    shadowPass_.reset();
    scenePass_.reset();
    rtBatches_.reset();
    batches_.reset();
    if (presentProgram_)
        glDeleteProgram(presentProgram_);
    if (presentVao_)
        glDeleteVertexArrays(1, &presentVao_);
    releaseTarget();
    // meshes_ and renderTargets_ follow as members, the window (and its context) last.
}

// Stops at the first pass that fails and leaves its error text; the members after it stay empty.
bool GlRenderer::buildPasses(std::string* error) {
    scenePass_ = GlScenePass::create(error);
    if (!scenePass_)
        return false;
    shadowPass_ = GlShadowPass::create(error);
    if (!shadowPass_)
        return false;
    skyPass_ = GlSkyPass::create(error);
    if (!skyPass_)
        return false;
    patterns_ = std::make_unique<GlPatternTextures>();
    uiPass_ = GlUiPass::create(error);
    if (!uiPass_)
        return false;
    presentProgram_ = GlProgram::build(kPresentVertexShader, kPresentFragmentShader, "present", error);
    if (!presentProgram_)
        return false;
    glUseProgram(presentProgram_);
    // The sampler keeps its unit from here on; present() binds the frame to the same unit 0.
    glUniform1i(glGetUniformLocation(presentProgram_, "uFrame"), 0);
    glUseProgram(0);
    // The triangle's corners come from gl_VertexID; a core context still wants a vertex array.
    glGenVertexArrays(1, &presentVao_);
    batches_ = GlDrawBatches::create();
    rtBatches_ = GlDrawBatches::create();
    return true;
}

size_t GlRenderer::lastShadowCasterCount() const {
    return shadowPass_->lastCasterCount();
}

uint64_t GlRenderer::shadowMapsDrawn() const {
    return shadowPass_->mapsDrawn();
}

void GlRenderer::releaseTarget() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (colorTexture_)
        glDeleteTextures(1, &colorTexture_);
    if (depthBuffer_)
        glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colorTexture_ = depthBuffer_ = 0;
    targetSize_ = glm::ivec2(0);
    // The pixels went with the texture, so capture() gives an empty result until the next
    // render().
    hasFrame_ = false;
}

void GlRenderer::ensureTarget(glm::ivec2 size) {
    // Runs each frame, but reallocates just when the window's size has changed.
    if (size == targetSize_ && fbo_)
        return;
    releaseTarget();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // There is a single level; saying so keeps the texture complete whatever the filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logf("Renderer: framebuffer of {}x{} is incomplete", size.x, size.y);
    targetSize_ = size;
}

void GlRenderer::render(Scene& scene) {
    window_->makeCurrent();
    // A window with no area still gets a 1x1 target, since GL cannot complete a framebuffer of
    // size zero.
    const glm::ivec2 size = glm::max(window_->drawableSize(), glm::ivec2(1));
    ensureTarget(size);
    camera_ = Camera::fromScene(scene, glm::vec2(size));
    const DirectionalLight light = DirectionalLight::fromScene(scene);
    const UiDrawList* ui = uiDrawList();
    // An asset root set on the renderer wins over that of the running engine; with neither, the
    // path is empty and no patterns are loaded.
    const std::filesystem::path root =
        !assetRoot_.empty() ? assetRoot_ : (Engine::exists() ? Engine::get().resources().root() : std::filesystem::path());
    // 0 tells the passes that there are no pattern textures, either because surface detail is off
    // or because there is no root.
    const unsigned patterns = surfaceDetail() && !root.empty() ? patterns_->ensure(root) : 0;
    scenePass_->setPatterns(patterns);
    const float seconds = Engine::exists() ? float(Engine::get().time().time()) : 0.0f;
    scenePass_->setTime(seconds);

    // Comes before the frame's own target is bound, because it changes the framebuffer and
    // viewport, and before the UI pass, which shows the textures made here.
    if (ui)
        renderTargets_.render(*ui, *scenePass_, meshes_, *rtBatches_, light);

    list_.collect(scene, camera_);
    batches_->build(meshes_, list_.opaque(), list_.transparent());
    // Reads the records just uploaded, so it has to follow build().
    const ShadowMapView shadow = shadowPass_->render(*batches_, camera_, light.direction, shadowSettings());

    // Bound again here because the passes above draw into framebuffers of their own.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size.x, size.y);
    // Under a sky the picture starts in its horizon colour: the sky pass draws only the rows
    // that show more than that.
    const glm::vec4 clear = camera_.sky && surfaceDetail() ? glm::vec4(camera_.sky->horizon, 1.0f) : camera_.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // Without depth writes the clear would leave last frame's depths in place.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Handed to the scene pass, which decides when it runs. It refers to locals of this call, so
    // it must not be kept beyond the draw.
    std::function<void()> sky;
    if (camera_.sky && surfaceDetail())
        sky = [&] { skyPass_->draw(*camera_.sky, camera_, light.direction, patterns, seconds); };
    scenePass_->draw(*batches_, camera_, light, &shadow, sky);

    // After the scene and before the UI, so the UI covers the texts.
    drawTexts(size);

    if (ui) {
        if (!root.empty())
            uiPass_->setAssetRoot(root);
        uiPass_->draw(*ui, textCache_, size);
    }

    present(size);

    // Set last: from here on capture() has a complete picture to read.
    hasFrame_ = true;
    drawCount_ = list_.opaque().size() + list_.transparent().size();
    sceneDrawCalls_ = batches_->drawCalls();
    ++frames_;
}

// The window and the frame's texture have the same size, so each window pixel fetches the texel at
// its own position. Buffers are not swapped here. Depth test and depth writes are turned back on
// at the end; blending, culling and scissoring stay off.
void GlRenderer::present(glm::ivec2 size) {
    // Copy the frame to the window's back buffer, every pixel as it is.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(presentProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glBindVertexArray(presentVao_);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3) in clip space: one triangle that
    // covers the window and is clipped to it, with no diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::drawTexts(glm::ivec2 size) {
    std::vector<TextDraw> texts;
    // Empties the queue whatever happens below, so texts that cannot be drawn do not pile up from
    // frame to frame.
    texts.swap(texts_);
    // The text pass is made when the first text arrives; once it exists it is called even for an
    // empty list.
    if (texts.empty() && !textPass_)
        return;
    if (!textCache_) {
        if (!texts.empty() && !warnedNoCache_)
            log("Renderer: texts were queued but no text cache is set; they are not drawn");
        // Remembers the warning, so a missing cache is logged once and not each frame.
        warnedNoCache_ = warnedNoCache_ || !texts.empty();
        return;
    }
    // A failed creation is not tried again, which would compile and log anew each frame.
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
    // The empty Capture returned here is how saveScreenshot() learns that there is no frame.
    if (!hasFrame_ || !fbo_)
        return c;
    window_->makeCurrent();
    c.width = targetSize_.x;
    c.height = targetSize_.y;
    std::vector<uint8_t> bottomUp(size_t(c.width) * size_t(c.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows must come without padding: at an alignment of 8, a row of 3 pixels would grow from 12
    // to 16 bytes and overrun the buffer.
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

// Returns an empty string on success, otherwise the reason for the failure.
std::string GlRenderer::saveScreenshot(const std::filesystem::path& file) {
    Capture c = capture();
    if (c.rgba.empty())
        return "no frame has been drawn yet";
    // The picture is opaque whatever the blending left in the alpha channel.
    for (size_t i = 3; i < c.rgba.size(); i += 4)
        c.rgba[i] = 255;
    // The surface borrows the pixels of `c`, so `c` must outlive it. The format name describes a
    // packed 32-bit value; on a little-endian machine its bytes lie in memory as R, G, B, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(c.rgba.data(), c.width, c.height, 32,
                                                              c.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return std::string("cannot make the image: ") + SDL_GetError();
    std::string result;
    if (IMG_SavePNG(surface, file.string().c_str()) != 0)
        result = "cannot write " + file.string() + ": " + IMG_GetError();
    // Frees the surface alone, whether or not the write succeeded; the pixels belong to `c`.
    SDL_FreeSurface(surface);
    return result;
}

} // namespace engine
