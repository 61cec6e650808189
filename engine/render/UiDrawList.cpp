#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cassert>
#include <glm/common.hpp>

namespace engine {

void UiDrawList::clear() {
    // Shared pictures and render targets are let go now, not when their slot is next reused: a
    // released picture or 3D holder must not keep its texture alive through an idle list.
    for (size_t i = 0; i < count_; ++i) {
        commands_[i].image.reset();
        commands_[i].target.reset();
    }
    count_ = 0;
    clips_.clear();
}

UiDrawCommand& UiDrawList::add(UiDrawKind kind) {
    if (count_ == commands_.size())
        commands_.emplace_back();
    UiDrawCommand& c = commands_[count_++];
    // Reset field by field: assigning a fresh command would free the strings' storage.
    c.kind = kind;
    c.position = glm::vec2(0.0f);
    c.size = glm::vec2(0.0f);
    c.rotation = 0.0f;
    c.color = glm::vec4(1.0f);
    c.grayed = false;
    c.radius = 0.0f;
    c.borderWidth = 0.0f;
    c.borderColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    c.gradient = false;
    c.gradientVertical = true;
    c.gradientEnd = glm::vec4(1.0f);
    c.fill = UiFill{};
    c.texturePath.clear();
    c.image.reset();
    c.text.clear();
    c.font.clear();
    c.pixelSize = 0;
    c.align = UiTextAlign::Left;
    c.bold = false;
    c.target.reset();
    return c;
}

UiDrawList::Box UiDrawList::pushClip(glm::vec2 position, glm::vec2 size) {
    Box box{position, glm::max(size, glm::vec2(0.0f))};
    if (!clips_.empty()) {
        const Box& outer = clips_.back();
        glm::vec2 lo = glm::max(box.position, outer.position);
        glm::vec2 hi = glm::min(box.position + box.size, outer.position + outer.size);
        box.position = lo;
        box.size = glm::max(hi - lo, glm::vec2(0.0f));
    }
    clips_.push_back(box);
    UiDrawCommand& c = add(UiDrawKind::ClipPush);
    c.position = box.position;
    c.size = box.size;
    return box;
}

void UiDrawList::popClip() {
    assert(!clips_.empty() && "popClip without pushClip");
    if (clips_.empty())
        return;
    clips_.pop_back();
    add(UiDrawKind::ClipPop);
}

} // namespace engine
