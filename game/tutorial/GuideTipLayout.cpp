/*
 * Works out the tip panel's layout from the panel's size and the marked area alone, so it can run
 * every frame. The hand is placed before the bubble, which needs the hand's final bottom edge when
 * it goes below.
 */
#include "game/tutorial/GuideTipLayout.h"

#include "game/tutorial/GuideBaseUI.h"
#include "uikit/UiComponent.h"

#include <algorithm>

namespace Tankorb {

void GuideTipLayout::Place(uikit::UiComponent* panel, const uikit::UiObject* marked) {
    if (!panel || !marked)
        return;
    const glm::vec2 screen = panel->size();
    uikit::UiObject* op = panel->getChild("op");
    GuideBaseUI::placeOver(op, marked);
    // The marked area in the panel's coordinates.
    const glm::vec2 lo = panel->globalToLocal(marked->localToGlobal({0.0f, 0.0f}));
    const glm::vec2 hi = panel->globalToLocal(marked->localToGlobal(marked->size()));
    const glm::vec2 centre = (lo + hi) * 0.5f;
    const glm::vec2 pointAt = lo + (hi - lo) * glm::vec2(POINT_AT_X, POINT_AT_Y);

    float handBottom = hi.y;
    if (uikit::UiObject* hand = panel->getChild("hand")) {
        const glm::vec2 size = hand->size();
        glm::vec2 at = pointAt - glm::vec2(size.x * FINGER_X, size.y * FINGER_Y);
        // The inner max keeps the upper bound from falling under MARGIN when the hand is nearly as
        // big as the screen.
        at = glm::clamp(at, glm::vec2(MARGIN), glm::max(glm::vec2(MARGIN), screen - size - glm::vec2(MARGIN)));
        hand->setPosition(at);
        handBottom = std::max(handBottom, at.y + size.y);
    }
    if (uikit::UiObject* bubble = panel->getChild("tip")) {
        const glm::vec2 size = bubble->size();
        const float maxX = std::max(MARGIN, screen.x - size.x - MARGIN);
        const float maxY = std::max(MARGIN, screen.y - size.y - MARGIN);
        const float x = std::clamp(centre.x - size.x * 0.5f, MARGIN, maxX);
        const float above = lo.y - GAP - size.y;
        // With a bubble 80 high, lo.y = 120 gives above = 16, which still fits; lo.y = 100 gives
        // -4, so the bubble goes 24 under handBottom.
        const float y = above >= MARGIN ? above : std::clamp(handBottom + GAP, MARGIN, maxY);
        bubble->setPosition(x, y);
    }
}

} // namespace Tankorb
