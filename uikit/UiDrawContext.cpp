/*
 * Carries the transform, opacity and grayed look down the draw walk and turns local boxes into
 * screen-space commands and clips. Each step down copies the context and changes only the copy, so
 * siblings never affect each other, though all copies append to the same list. Commands keep their
 * rotation, while clips and clip tests use upright bounding boxes.
 */
#include "uikit/UiDrawContext.h"

#include "uikit/UiGroup.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace uikit {
namespace {

// Takes all four corners because rotation or a negative size can make any of them the extreme.
void bounds(const glm::mat3& m, glm::vec2 p, glm::vec2 s, glm::vec2& lo, glm::vec2& hi) {
    const glm::vec2 corners[4] = {p, {p.x + s.x, p.y}, {p.x, p.y + s.y}, p + s};
    lo = glm::vec2(INFINITY);
    hi = glm::vec2(-INFINITY);
    for (const glm::vec2& c : corners) {
        glm::vec2 q(m * glm::vec3(c, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
}

} // namespace

UiDrawContext UiDrawContext::forChild(const UiObject& child) const {
    UiDrawContext c = *this;
    c.matrix_ = matrix_ * child.localToParentMatrix();
    float a = child.alpha();
    // Groups add no matrix here, only opacity: inherited 0.5, child 0.8 and one group at 0.5 give
    // 0.2.
    for (const UiGroup* g = child.group(); g; g = g->group())
        a *= g->alpha();
    c.alpha_ = alpha_ * a;
    c.grayed_ = grayed_ || child.grayed();
    return c;
}

UiDrawContext UiDrawContext::forContent(glm::vec2 offset, glm::vec2 scale) const {
    UiDrawContext c = *this;
    glm::mat3 t(1.0f);
    t[2] = glm::vec3(offset, 1.0f);
    glm::mat3 s(1.0f);
    s[0][0] = scale.x;
    s[1][1] = scale.y;
    // Scales first, so the offset stays in this object's units: x 10 with scale 2 and offset 5
    // lands at 25, not 30.
    c.matrix_ = matrix_ * t * s;
    return c;
}

UiDrawContext::ScreenBox UiDrawContext::toScreen(glm::vec2 position, glm::vec2 size) const {
    const glm::vec2 centre(matrix_ * glm::vec3(position + size * 0.5f, 1.0f));
    const glm::vec2 ax(matrix_[0]);
    const glm::vec2 ay(matrix_[1]);
    ScreenBox b;
    b.size = glm::abs(size) * glm::vec2(glm::length(ax), glm::length(ay));
    // Unrotated corner around the true centre: a 10x4 box at the origin, under scale 2 and a 90
    // degree turn, has centre (-4, 10), size 20x8 and position (-14, 6).
    b.position = centre - b.size * 0.5f;
    b.rotation = glm::degrees(std::atan2(ax.y, ax.x));
    if (std::abs(b.rotation) < 1e-4f)
        b.rotation = 0.0f;
    return b;
}

engine::UiDrawCommand& UiDrawContext::box(engine::UiDrawKind kind, glm::vec2 position, glm::vec2 size,
                                          glm::vec4 color) const {
    const ScreenBox b = toScreen(position, size);
    engine::UiDrawCommand& c = list_->add(kind);
    c.position = b.position;
    c.size = b.size;
    c.rotation = b.rotation;
    c.color = color;
    c.color.a *= alpha_;
    c.grayed = grayed_;
    return c;
}

float UiDrawContext::pixelScale() const {
    return glm::length(glm::vec2(matrix_[0]));
}

bool UiDrawContext::outsideClip(glm::vec2 position, glm::vec2 size) const {
    if (!list_->clipped())
        return false;
    glm::vec2 lo, hi;
    bounds(matrix_, position, size, lo, hi);
    const auto& clip = list_->currentClip();
    // Merely touching an edge counts as outside; a rotated box may be kept though only its
    // bounding box overlaps.
    return hi.x <= clip.position.x || hi.y <= clip.position.y || lo.x >= clip.position.x + clip.size.x ||
           lo.y >= clip.position.y + clip.size.y;
}

void UiDrawContext::pushClip(glm::vec2 position, glm::vec2 size) const {
    glm::vec2 lo, hi;
    bounds(matrix_, position, size, lo, hi);
    list_->pushClip(lo, hi - lo);
}

} // namespace uikit
