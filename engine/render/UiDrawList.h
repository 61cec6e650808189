// What the 2D user interface draws in one frame, as plain data in screen pixels, in drawing order
// (later commands are drawn over earlier ones). A UI toolkit produces it; a renderer's UI pass
// draws it over the 3D picture. Nothing here knows how the interface was built.
//
// Geometry: every command has a box given by its lower-left corner `position` and its `size`, in
// screen pixels with the origin at the bottom left and y up (the convention of every engine
// screen point). `rotation` turns the box about its centre, in degrees counter-clockwise as seen
// on screen; the producer has already applied every scale and rotation of the boxes above it.
//
// Colour: straight (not premultiplied) RGBA in 0..1; `color.a` already includes the opacity
// inherited from the boxes above. `grayed` asks for the command to be drawn desaturated (a
// disabled control).
//
// Kinds:
//   Rect          a filled rectangle with corner `radius` (pixels; half the shorter side makes a
//                 circle or a pill), an inner border of `borderWidth` pixels in `borderColor`, and
//                 optionally a linear gradient from `color` to `gradientEnd` (top to bottom when
//                 `gradientVertical`, else left to right). `fill` may cut it (see UiFill).
//   Image         a textured quad: the asset file `texturePath` (relative to the asset root, with
//                 its ending, e.g. "UI/Tankorb/diamond.png"), or the bytes in `image` when it is
//                 set (a downloaded picture). `color` tints it (multiplied). `fill` may cut it.
//   Text          `text` (UTF-8, one line, no markup) in `font` (a FontTable name) at `pixelSize`
//                 pixels, in `color`, bold when `bold`. The box is where the producer measured
//                 the text to lie; a pass whose own measure differs places the text inside the box
//                 by `align` (left edge, centred or right edge) with the baseline band vertically
//                 centred.
//   ClipPush      from here to the matching ClipPop nothing may be drawn outside the box (an
//                 axis-aligned scissor; `rotation` is 0). The box is already intersected with
//                 every enclosing clip, so a pass can set it as it is. An empty box hides all.
//   ClipPop       ends the innermost clip.
//   RenderTexture shows what the renderer drew of `target->object` into the texture
//                 `target->textureId` (a 3D object or effect shown inside the interface). The
//                 renderer owns the texture and fills the id; see UiRenderTarget.
//
// The list is rebuilt every frame into the same storage: clear() keeps the commands' memory, so
// an unchanged interface produces its list without allocating.
#pragma once

#include "engine/scene/ObjectHandle.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// How much of a box is shown: a fill amount in 0..1 taken from one edge (Horizontal from the
// left, or from the right when `origin` is 1; Vertical from the top, or from the bottom when
// `origin` is 1) or swept round the centre (Radial, starting at the top, right, bottom or left
// for `origin` 0..3, clockwise or not). Edges and directions are as seen on screen.
enum class UiFillMethod : uint8_t { None, Horizontal, Vertical, Radial };

struct UiFill {
    UiFillMethod method = UiFillMethod::None;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;

    [[nodiscard]] bool active() const { return method != UiFillMethod::None && amount < 1.0f; }
};

// A picture held in memory rather than in an asset file: either decoded pixels (`rgba`, straight,
// top row first, width * height * 4 bytes) or the encoded file as it arrived (`encoded`, with
// `format` "png" or "jpeg", to be decoded by the pass). `width` and `height` are known for pixels
// and for encoded pictures whose header was read; 0 when unknown.
struct UiImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string encoded;
    std::string format;

    [[nodiscard]] bool decoded() const { return !rgba.empty(); }
};

// A 3D object shown inside the interface. The UI side sets `object`, `localPosition` and `scale`
// (where the object sits in front of the camera of the texture, in the object's own units) and
// `pixelSize` (the size of the box it is shown in). The renderer draws the object into a texture
// of that size and stores its id in `textureId` (0 until it has); the texture is the renderer's.
// Shared between the UI object that holds it and the frame's draw list.
struct UiRenderTarget {
    ObjectHandle<GameObject> object;
    glm::vec3 localPosition{0.0f};
    glm::vec3 scale{1.0f};
    glm::ivec2 pixelSize{0};
    unsigned textureId = 0;
};

enum class UiDrawKind : uint8_t { Rect, Image, Text, ClipPush, ClipPop, RenderTexture };
enum class UiTextAlign : uint8_t { Left, Center, Right };

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Rect;
    glm::vec2 position{0.0f}; // lower-left corner, screen pixels
    glm::vec2 size{0.0f};
    float rotation = 0.0f; // degrees counter-clockwise about the box centre
    glm::vec4 color{1.0f};
    bool grayed = false;

    // Rect
    float radius = 0.0f;
    float borderWidth = 0.0f;
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool gradient = false;
    bool gradientVertical = true;
    glm::vec4 gradientEnd{1.0f};

    // Rect and Image
    UiFill fill;

    // Image
    std::string texturePath;
    std::shared_ptr<const UiImageData> image;

    // Text
    std::string text;
    std::string font;
    int pixelSize = 0;
    UiTextAlign align = UiTextAlign::Left;
    bool bold = false;

    // RenderTexture
    std::shared_ptr<UiRenderTarget> target;
};

class UiDrawList {
public:
    UiDrawList() = default;
    UiDrawList(const UiDrawList&) = delete;
    UiDrawList& operator=(const UiDrawList&) = delete;

    // Forgets the commands but keeps their storage for the next frame.
    void clear();

    // Appends a command of `kind` with every field at its default (strings emptied, keeping their
    // capacity) and returns it for the producer to fill. Valid until the next add or clear.
    UiDrawCommand& add(UiDrawKind kind);
    // Appends a ClipPush of `box` (lower-left corner and size, screen pixels), intersected with
    // the clip in force, and returns the box that results.
    struct Box {
        glm::vec2 position{0.0f};
        glm::vec2 size{0.0f};
    };
    Box pushClip(glm::vec2 position, glm::vec2 size);
    // Appends the ClipPop of the innermost clip; ignored (asserted in debug builds) without one.
    void popClip();
    // The clip in force (the whole plane when there is none: `clipped` false).
    [[nodiscard]] bool clipped() const { return !clips_.empty(); }
    [[nodiscard]] const Box& currentClip() const { return clips_.back(); }

    [[nodiscard]] size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    [[nodiscard]] const UiDrawCommand& operator[](size_t i) const { return commands_[i]; }
    [[nodiscard]] const UiDrawCommand* begin() const { return commands_.data(); }
    [[nodiscard]] const UiDrawCommand* end() const { return commands_.data() + count_; }
    // The number of ClipPush commands still open (0 in a finished list).
    [[nodiscard]] size_t openClips() const { return clips_.size(); }

private:
    std::vector<UiDrawCommand> commands_; // the first count_ are this frame's
    size_t count_ = 0;
    std::vector<Box> clips_;
};

} // namespace engine
