/*
 * Replays a UiDrawList in its order as screen-space quads, all drawn with one shader program.
 * draw() sets the shared GL state, follows the clip commands with a stack, and hands each visible
 * command to the method for its kind; that method fills a Quad, which drawQuad() turns into
 * uniforms and a draw call. Textures come from three caches: files by path, pictures in memory and
 * text bitmaps by address. The last two hold weak pointers, so draw() can delete the textures of
 * dead bitmaps and pictures once its quads are issued. Pixels are premultiplied at upload, to
 * match the blend function and the shader's output.
 */
#include "engine/render/GlUiPass.h"
#include "engine/render/MipChain.h"

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/UiDrawList.h"
#include "engine/text/TextCache.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// The quad is grown by uPad so that edge pixels just outside it are still rasterised and can be
// given partial coverage. For a width of 100 and a pad of 1, local.x runs from -1 to 101, while
// the fragment shader still measures against the true size. The turn is applied in pixels, before
// scaling to clip space, so a viewport that is not square does not skew it.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner; // (0, 0) .. (1, 1)
uniform vec2 uViewport;
uniform vec2 uQuadPos;  // lower-left corner before rotation, pixels
uniform vec2 uQuadSize;
uniform vec2 uPivot;    // the point the quad turns about, pixels
uniform vec2 uRot;      // cos and sin of the turn, counter-clockwise
uniform float uPad;     // pixels added on every side for the anti-aliased edge
out vec2 vLocal;        // pixels from the quad's lower-left corner, in the quad's own frame
void main() {
    vec2 local = aCorner * (uQuadSize + 2.0 * uPad) - uPad;
    vLocal = local;
    vec2 p = uQuadPos + local - uPivot;
    p = vec2(uRot.x * p.x - uRot.y * p.y, uRot.y * p.x + uRot.x * p.y) + uPivot;
    gl_Position = vec4(p / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colours in are straight; textures and the colour out are premultiplied.
const char* kFragmentShader = R"(#version 330 core
in vec2 vLocal;
uniform vec2 uQuadSize;
uniform vec4 uColor;
uniform vec4 uColorEnd;
uniform int uGradient;      // 0 none, 1 left to right, 2 top to bottom
uniform float uRadius;
uniform float uBorder;
uniform vec4 uBorderColor;
uniform int uFillMethod;    // UiFillMethod: 0 none, 1 horizontal, 2 vertical, 3 radial
uniform int uFillOrigin;
uniform float uFillAmount;
uniform bool uFillClockwise;
uniform bool uGray;
uniform bool uTextured;
uniform bool uFlipY;        // the texture's first row is its bottom (a rendered texture)
uniform sampler2D uTexture;
out vec4 fragColor;

const float PI = 3.14159265358979;

// Signed distance in pixels from p to the edge of the rounded box (negative inside).
float roundedBox(vec2 p, vec2 size, float r) {
    vec2 halfSize = size * 0.5;
    r = clamp(r, 0.0, min(halfSize.x, halfSize.y));
    vec2 q = abs(p - halfSize) - (halfSize - vec2(r));
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// How much of the pixel at p the fill shows, 0..1, with an anti-aliased cut.
float fillCoverage(vec2 p, vec2 size) {
    float a = clamp(uFillAmount, 0.0, 1.0);
    if (uFillMethod == 1) // from the left, or from the right for origin 1
        return uFillOrigin == 0 ? clamp(a * size.x - p.x + 0.5, 0.0, 1.0)
                                : clamp(p.x - (1.0 - a) * size.x + 0.5, 0.0, 1.0);
    if (uFillMethod == 2) // from the top, or from the bottom for origin 1
        return uFillOrigin == 0 ? clamp(p.y - (1.0 - a) * size.y + 0.5, 0.0, 1.0)
                                : clamp(a * size.y - p.y + 0.5, 0.0, 1.0);
    if (uFillMethod == 3) {
        if (a <= 0.0)
            return 0.0;
        vec2 v = p - size * 0.5;
        float angle = atan(v.x, v.y); // clockwise from the top
        float start = float(uFillOrigin) * 0.5 * PI;
        float swept = mod(uFillClockwise ? angle - start : start - angle, 2.0 * PI);
        return clamp((a * 2.0 * PI - swept) * max(length(v), 1.0) + 0.5, 0.0, 1.0);
    }
    return 1.0;
}

void main() {
    float d = roundedBox(vLocal, uQuadSize, uRadius);
    float coverage = clamp(0.5 - d, 0.0, 1.0) * fillCoverage(vLocal, uQuadSize);
    if (coverage <= 0.0)
        discard;
    vec4 c;
    if (uTextured) {
        vec2 uv = clamp(vLocal / uQuadSize, 0.0, 1.0);
        if (!uFlipY)
            uv.y = 1.0 - uv.y; // picture rows run top-down
        c = texture(uTexture, uv) * vec4(uColor.rgb * uColor.a, uColor.a);
    } else {
        vec4 fill = uColor;
        if (uGradient == 1)
            fill = mix(uColor, uColorEnd, clamp(vLocal.x / uQuadSize.x, 0.0, 1.0));
        else if (uGradient == 2)
            fill = mix(uColor, uColorEnd, clamp(1.0 - vLocal.y / uQuadSize.y, 0.0, 1.0));
        c = vec4(fill.rgb * fill.a, fill.a);
        if (uBorder > 0.0) {
            vec4 b = vec4(uBorderColor.rgb * uBorderColor.a, uBorderColor.a);
            c = mix(c, b, clamp(d + uBorder + 0.5, 0.0, 1.0));
        }
    }
    if (uGray)
        c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    fragColor = c * coverage;
}
)";

// A texture of straight RGBA pixels (top row first), premultiplied on the way.
unsigned uploadTexture(int width, int height, const uint8_t* rgba, bool mipmaps) {
    // `rgba` must hold width * height * 4 bytes. The copy is premultiplied in place and later
    // reused for the smaller levels.
    std::vector<uint8_t> level(rgba, rgba + size_t(width) * size_t(height) * 4);
    // Done before any filtering, so that the colour hidden in transparent pixels does not bleed
    // into the edges. Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 =
    // 100, and alpha 255 leaves a colour unchanged.
    for (size_t i = 0; i < level.size(); i += 4) {
        const unsigned a = level[i + 3];
        for (size_t k = 0; k < 3; ++k)
            level[i + k] = uint8_t((level[i + k] * a + 127) / 255);
    }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int levelIndex = 0;
    // Goes down to 1x1, because a texture with a mipmap filter is incomplete if a level is
    // missing. halve() needs the size of the level it reads, so width and height change after it.
    while (mipmaps && (width > 1 || height > 1)) {
        level = MipChain::halve(level, width, height);
        width = MipChain::below(width);
        height = MipChain::below(height);
        glTexImage2D(GL_TEXTURE_2D, ++levelIndex, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
    return id;
}

// Gives nullopt when the file cannot be opened; an empty file gives an empty string, which is left
// to the decoder.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An SVG is drawn again when shown this much larger than it was rasterised.
constexpr float kSvgRedrawFactor = 1.25f;

} // namespace

// One quad as the shader draws it; the defaults draw nothing special.
struct GlUiPass::Quad {
    // Lower-left corner before the turn, in pixels from the bottom left of the viewport.
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    // In viewport pixels like position, not relative to the quad.
    glm::vec2 pivot{0.0f};
    float rotation = 0.0f; // degrees, counter-clockwise
    glm::vec4 color{1.0f};
    // Read by the shader only when gradient is not 0; color is then the left or top end.
    glm::vec4 colorEnd{1.0f};
    int gradient = 0;
    float radius = 0.0f;
    float border = 0.0f;
    glm::vec4 borderColor{0.0f};
    // Borrowed from the draw command, which must outlive the drawQuad() call; null shows the whole
    // quad.
    const UiFill* fill = nullptr;
    bool gray = false;
    // 0 draws the flat or gradient colour; otherwise color tints the texture, and the gradient and
    // border are ignored.
    unsigned texture = 0;
    bool flipY = false;
};

std::unique_ptr<GlUiPass> GlUiPass::create(std::string* error) {
    std::unique_ptr<GlUiPass> pass(new GlUiPass());
    pass->program_ = GlProgram::build(kVertexShader, kFragmentShader, "ui", error);
    if (!pass->program_)
        return nullptr;
    const unsigned p = pass->program_;
    Uniforms& u = pass->u_;
    u.viewport = glGetUniformLocation(p, "uViewport");
    u.quadPos = glGetUniformLocation(p, "uQuadPos");
    u.quadSize = glGetUniformLocation(p, "uQuadSize");
    u.pivot = glGetUniformLocation(p, "uPivot");
    u.rot = glGetUniformLocation(p, "uRot");
    u.pad = glGetUniformLocation(p, "uPad");
    u.color = glGetUniformLocation(p, "uColor");
    u.colorEnd = glGetUniformLocation(p, "uColorEnd");
    u.gradient = glGetUniformLocation(p, "uGradient");
    u.radius = glGetUniformLocation(p, "uRadius");
    u.border = glGetUniformLocation(p, "uBorder");
    u.borderColor = glGetUniformLocation(p, "uBorderColor");
    u.fillMethod = glGetUniformLocation(p, "uFillMethod");
    u.fillOrigin = glGetUniformLocation(p, "uFillOrigin");
    u.fillAmount = glGetUniformLocation(p, "uFillAmount");
    u.fillClockwise = glGetUniformLocation(p, "uFillClockwise");
    u.gray = glGetUniformLocation(p, "uGray");
    u.textured = glGetUniformLocation(p, "uTextured");
    u.flipY = glGetUniformLocation(p, "uFlipY");
    u.texture = glGetUniformLocation(p, "uTexture");
    // Triangle strip order. This unit square never changes: position, size and turn reach the
    // shader as uniforms, so all quads share one static buffer.
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &pass->vao_);
    glBindVertexArray(pass->vao_);
    glGenBuffers(1, &pass->vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, pass->vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return pass;
}

GlUiPass::~GlUiPass() {
    // Entries of files and pictures that failed to load have id 0, hence the checks here and in
    // the next loop; text entries are stored with a texture already made.
    for (auto& [path, t] : files_)
        if (t.id)
            glDeleteTextures(1, &t.id);
    for (auto& [key, t] : memory_)
        if (t.id)
            glDeleteTextures(1, &t.id);
    for (auto& [key, t] : texts_)
        glDeleteTextures(1, &t.id);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (program_)
        glDeleteProgram(program_);
}

// Failed files keep an entry with id 0, so the size of the map would count too many.
size_t GlUiPass::fileTextureCount() const {
    return size_t(
        std::count_if(files_.begin(), files_.end(), [](const auto& f) { return f.second.id != 0; }));
}

// Zero for a path that was never drawn or failed to load. Uses find() so that asking does not
// create an entry, which operator[] would. For an SVG this is the size last rasterised, which can
// grow.
glm::ivec2 GlUiPass::fileTextureSize(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() || !it->second.id ? glm::ivec2(0) : it->second.size;
}

// Relies on draw() having bound the program and the vertex array and set the viewport. Uniforms
// keep their values between draw calls, so each one that varies by quad is set here even when
// unused; otherwise a border or fill would carry over to the next quad.
void GlUiPass::drawQuad(const Quad& q) {
    glUniform2f(u_.quadPos, q.position.x, q.position.y);
    glUniform2f(u_.quadSize, q.size.x, q.size.y);
    glUniform2f(u_.pivot, q.pivot.x, q.pivot.y);
    const float turn = glm::radians(q.rotation);
    // Worked out once here instead of per vertex. A turn of 90 degrees gives (0, 1), which takes
    // the offset (1, 0) to (0, 1), counter-clockwise.
    glUniform2f(u_.rot, std::cos(turn), std::sin(turn));
    glUniform1f(u_.pad, 1.0f);
    glUniform4f(u_.color, q.color.r, q.color.g, q.color.b, q.color.a);
    glUniform4f(u_.colorEnd, q.colorEnd.r, q.colorEnd.g, q.colorEnd.b, q.colorEnd.a);
    glUniform1i(u_.gradient, q.gradient);
    glUniform1f(u_.radius, q.radius);
    glUniform1f(u_.border, q.border);
    glUniform4f(u_.borderColor, q.borderColor.r, q.borderColor.g, q.borderColor.b, q.borderColor.a);
    // Without an active fill the method is 0, for which the shader returns full coverage.
    const bool filled = q.fill && q.fill->active();
    glUniform1i(u_.fillMethod, filled ? int(q.fill->method) : 0);
    glUniform1i(u_.fillOrigin, filled ? q.fill->origin : 0);
    glUniform1f(u_.fillAmount, filled ? q.fill->amount : 1.0f);
    glUniform1i(u_.fillClockwise, filled && q.fill->clockwise ? 1 : 0);
    glUniform1i(u_.gray, q.gray ? 1 : 0);
    glUniform1i(u_.textured, q.texture ? 1 : 0);
    glUniform1i(u_.flipY, q.flipY ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, q.texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCalls_;
}

namespace {
// The pivot of each command kind, so that whatever is drawn for a command turns about the middle
// of its box.
glm::vec2 centreOf(const UiDrawCommand& c) {
    return c.position + c.size * 0.5f;
}
} // namespace

void GlUiPass::drawRect(const UiDrawCommand& c) {
    Quad q;
    q.position = c.position;
    q.size = c.size;
    q.pivot = centreOf(c);
    q.rotation = c.rotation;
    q.color = c.color;
    if (c.gradient) {
        // 2 runs from top to bottom and 1 from left to right, as the shader's uGradient expects.
        q.gradient = c.gradientVertical ? 2 : 1;
        q.colorEnd = c.gradientEnd;
    }
    q.radius = c.radius;
    q.border = std::max(0.0f, c.borderWidth);
    q.borderColor = c.borderColor;
    q.fill = &c.fill;
    q.gray = c.grayed;
    drawQuad(q);
}

// A picture in memory takes precedence over a path. The shown size goes along to fileTexture() so
// that an SVG can be rasterised again when it is enlarged. An image that cannot be loaded is
// skipped, and the lookup that failed has logged why.
void GlUiPass::drawImage(const UiDrawCommand& c) {
    unsigned texture = 0;
    if (c.image)
        texture = memoryTexture(c.image);
    else if (!c.texturePath.empty())
        texture = fileTexture(c.texturePath, c.size);
    if (!texture)
        return;
    Quad q;
    q.position = c.position;
    q.size = c.size;
    q.pivot = centreOf(c);
    q.rotation = c.rotation;
    q.color = c.color;
    q.radius = c.radius;
    q.fill = &c.fill;
    q.gray = c.grayed;
    q.texture = texture;
    drawQuad(q);
}

void GlUiPass::drawText(const UiDrawCommand& c, TextCache& texts) {
    if (c.text.empty() || c.pixelSize <= 0)
        return;
    // Asked for in white and tinted by uColor in the shader, so the same text in several colours
    // shares one bitmap and one texture.
    std::shared_ptr<const TextBitmap> bitmap = texts.get(c.font, c.pixelSize, glm::u8vec4(255), c.text);
    if (bitmap->empty())
        return;
    // Keeps the bitmap alive until draw() has issued its quads, even if the cache lets go of it
    // while later texts are fetched.
    heldBitmaps_.push_back(bitmap);
    const glm::vec2 size(float(bitmap->width), float(bitmap->height));
    glm::vec2 at = c.position;
    // In a box 200 wide, a text 80 wide moves by 60 when centred and by 120 when aligned right. A
    // text wider than its box gives a negative shift: centred, it sticks out equally on both
    // sides.
    if (c.align == UiTextAlign::Center)
        at.x += (c.size.x - size.x) * 0.5f;
    else if (c.align == UiTextAlign::Right)
        at.x += c.size.x - size.x;
    // Vertically the text is centred whatever the alignment.
    at.y += (c.size.y - size.y) * 0.5f;
    if (c.rotation == 0.0f)
        at = glm::floor(at + 0.5f); // whole pixels, so texels land on pixels one to one
    Quad q;
    q.position = at;
    q.size = size;
    // The middle of the command's box, not of the bitmap, so an aligned text keeps its place in
    // the box as both turn.
    q.pivot = centreOf(c);
    q.rotation = c.rotation;
    q.color = c.color;
    q.gray = c.grayed;
    q.texture = textTexture(bitmap);
    drawQuad(q);
    // Bold is the same quad drawn a second time, a little to the right: 1 pixel up to size 35, 2
    // at size 48. The offset is added before the turn, so it follows the direction of a rotated
    // text.
    if (c.bold) {
        const float offset = std::max(1.0f, std::round(float(c.pixelSize) / 24.0f));
        q.position.x += offset;
        drawQuad(q);
    }
}

void GlUiPass::drawRenderTexture(const UiDrawCommand& c) {
    if (!c.target || !c.target->textureId)
        return;
    Quad q;
    q.position = c.position;
    q.size = c.size;
    q.pivot = centreOf(c);
    q.rotation = c.rotation;
    q.color = c.color;
    q.gray = c.grayed;
    q.texture = c.target->textureId;
    // A rendered texture has its bottom row first, unlike the pictures uploaded here, so the
    // shader must not flip it.
    q.flipY = true;
    drawQuad(q);
}

void GlUiPass::setScissor(bool on, glm::vec2 position, glm::vec2 size) {
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounds the two corners instead of the size, so that boxes that touch share an edge. Position
    // 10.4 with size 20.4 covers pixels 10 to 31, and a neighbour starting at 30.8 begins at 31; a
    // rounded size of 20 would leave a gap of one pixel.
    const glm::ivec2 lo(glm::round(position));
    // A negative size becomes an empty box, which hides everything, because glScissor rejects
    // negative sizes.
    const glm::ivec2 hi(glm::round(position + glm::max(size, glm::vec2(0.0f))));
    glScissor(lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y));
}

// `texts` may be null: the other kinds are still drawn. An empty list leaves the GL drawing state
// alone but still frees dead textures.
void GlUiPass::draw(const UiDrawList& list, TextCache* texts, glm::ivec2 viewport) {
    drawCalls_ = 0;
    heldBitmaps_.clear();
    if (!list.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // For premultiplied colours: the source already contains its alpha, so it is added
        // unscaled.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glUniform2f(u_.viewport, float(viewport.x), float(viewport.y));
        glUniform1i(u_.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        std::vector<UiDrawList::Box> clips;
        for (const UiDrawCommand& c : list) {
            switch (c.kind) {
            case UiDrawKind::ClipPush:
                clips.push_back({c.position, c.size});
                setScissor(true, c.position, c.size);
                // Inside the switch this continues the loop over the commands, so clip commands
                // never reach the drawing switch below.
                continue;
            case UiDrawKind::ClipPop:
                // A pop without a matching push is ignored. Otherwise the enclosing box applies
                // again, or clipping ends when none is left.
                if (!clips.empty())
                    clips.pop_back();
                if (clips.empty())
                    setScissor(false, {}, {});
                else
                    setScissor(true, clips.back().position, clips.back().size);
                continue;
            default:
                break;
            }
            // Written as a negated test so that a NaN size is skipped as well. Text is exempt,
            // since its quad takes the size of the bitmap and the box merely places it.
            if (!(c.size.x > 0.0f && c.size.y > 0.0f) && c.kind != UiDrawKind::Text)
                continue;
            switch (c.kind) {
            case UiDrawKind::Rect:
                drawRect(c);
                break;
            case UiDrawKind::Image:
                drawImage(c);
                break;
            case UiDrawKind::Text:
                if (texts)
                    drawText(c, *texts);
                else if (!warnedNoTexts_) {
                    // Remembered across frames, so the log gets this line once instead of each
                    // frame.
                    warnedNoTexts_ = true;
                    log("Renderer: the interface has texts but no text cache is set; they are not drawn");
                }
                break;
            case UiDrawKind::RenderTexture:
                drawRenderTexture(c);
                break;
            case UiDrawKind::ClipPush:
            case UiDrawKind::ClipPop:
                break;
            }
        }
        // Also covers a list that ends with a clip still pushed, which would otherwise cut
        // whatever is drawn next.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }
    // Must come before dropDeadTextures(): while held, a bitmap the cache has dropped does not
    // count as expired, and its texture would last a frame longer.
    heldBitmaps_.clear();
    dropDeadTextures();
}

// Loads the file at the first request and answers later ones from files_. A failure is remembered
// too, so a missing file is neither read nor logged again while the pass lives.
unsigned GlUiPass::fileTexture(const std::string& path, glm::vec2 shownSize) {
    FileTexture& t = files_[path];
    if (t.failed)
        return 0;
    // Stays empty when the texture at hand is good enough; a value means there are new pixels to
    // upload below.
    std::optional<DecodedImage> image;
    std::string error;
    if (!t.id) {
        const std::filesystem::path file = assetRoot_ / path;
        std::optional<std::string> bytes = readFile(file);
        if (!bytes)
            error = "cannot read " + file.string();
        else if (ImageLoader::isSvg(*bytes)) {
            // The source is kept for rasterising again later; a non-empty svg is also what marks
            // the entry as one that can grow.
            t.svg = std::move(*bytes);
            image = ImageLoader::decode(t.svg, "svg", &error);
        } else {
            image = ImageLoader::decode(*bytes, "", &error);
        }
        if (!image) {
            t.failed = true;
            logf("Renderer: the interface image \"{}\" is not drawn: {}", path, error);
            return 0;
        }
    }
    if (!t.svg.empty()) {
        // Shown larger than rasterised: draw it again at the size it is shown (never smaller).
        const glm::vec2 have = image ? glm::vec2(image->width, image->height) : glm::vec2(t.size);
        // The larger ratio of the two sides, so the raster is big enough in both directions.
        const float grow = std::max(shownSize.x / have.x, shownSize.y / have.y);
        if (grow > kSvgRedrawFactor && have.x < float(ImageLoader::kMaxSide)) {
            // Rounded up to a multiple of 32 so that an image growing slowly is not rasterised at
            // each small step. A raster 100 wide shown at 150 has grow = 1.5, above the factor of
            // 1.25, and is drawn again at 160.
            const int width = int(std::ceil(have.x * grow / 32.0f) * 32.0f);
            if (auto larger = ImageLoader::decode(t.svg, "svg", &error, width))
                image = std::move(larger);
            else
                t.svg.clear(); // keep the picture it has; do not try again every frame
        }
    }
    if (image) {
        // The texture of the smaller raster is replaced. Quads already issued with it this frame
        // are unaffected, as GL carries out commands in order.
        if (t.id)
            glDeleteTextures(1, &t.id);
        t.id = uploadTexture(image->width, image->height, image->rgba.data(), true);
        t.size = glm::ivec2(image->width, image->height);
    }
    return t.id;
}

// Keyed by address, so an entry counts only while its weak pointer is live; an expired one
// belonged to an earlier picture at the same address. The pixels are read once, so later changes
// to the same object do not show.
unsigned GlUiPass::memoryTexture(const std::shared_ptr<const UiImageData>& image) {
    if (auto it = memory_.find(image.get()); it != memory_.end()) {
        if (!it->second.image.expired())
            return it->second.id;
        if (it->second.id)
            glDeleteTextures(1, &it->second.id);
        memory_.erase(it);
    }
    // The entry is made before decoding, so a picture that fails stays in the map with id 0: it is
    // skipped silently from then on and logged just this once while it lives.
    MemoryTexture& t = memory_[image.get()];
    t.image = image;
    std::string error;
    if (image->decoded()) {
        // uploadTexture() trusts the size it is given, so the byte count must match exactly: a 2x2
        // picture needs 16 bytes. The product is taken in size_t so that it does not overflow int.
        if (image->width > 0 && image->height > 0 &&
            image->rgba.size() == size_t(image->width) * size_t(image->height) * 4)
            t.id = uploadTexture(image->width, image->height, image->rgba.data(), true);
        else
            error =
                fmt::format("{} bytes of pixels for {}x{}", image->rgba.size(), image->width, image->height);
    } else if (auto decoded = ImageLoader::decode(image->encoded, image->format, &error)) {
        t.id = uploadTexture(decoded->width, decoded->height, decoded->rgba.data(), true);
    }
    if (!t.id)
        logf("Renderer: a picture of the interface is not drawn: {}", error.empty() ? "no data" : error);
    return t.id;
}

unsigned GlUiPass::textTexture(const std::shared_ptr<const TextBitmap>& bitmap) {
    if (auto it = texts_.find(bitmap.get()); it != texts_.end()) {
        // A live weak pointer at this address is this very bitmap; an expired one was a bitmap
        // that died since it was drawn and whose address the new one has taken.
        if (!it->second.bitmap.expired())
            return it->second.id;
        glDeleteTextures(1, &it->second.id);
        texts_.erase(it);
    }
    // No mipmaps: unrotated text is drawn texel for pixel, so smaller levels would go unused.
    const unsigned id = uploadTexture(bitmap->width, bitmap->height, bitmap->rgba.data(), false);
    texts_[bitmap.get()] = TextTexture{bitmap, id};
    return id;
}

// Covers texts and pictures in memory, whose owners decide how long they live. File textures have
// no such owner and stay until the pass is destroyed.
void GlUiPass::dropDeadTextures() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.bitmap.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase() returns the next entry, so the iterator advances only in the other branch.
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = memory_.begin(); it != memory_.end();) {
        if (it->second.image.expired()) {
            if (it->second.id)
                glDeleteTextures(1, &it->second.id);
            it = memory_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
