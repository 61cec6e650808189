/*
 * Turns a UI object's box into screen pixels and searches it for a pixel where a tap would land.
 * TapPoint ties the steps together: IsSeen rejects hidden or detached objects, ScreenRect gives
 * the visible bounds, and each candidate made by PixelOf must lie within them and pass Reaches.
 * Nothing is kept between calls, so an answer holds only for the layout at that moment.
 */
#include "game/autoplay/TapFinder.h"

#include "engine/util/Random.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Tankorb {
namespace {

// An object this transparent, or with a box this small, is not something a person sees.
constexpr float kSeenAlpha = 0.02f;
constexpr float kSeenPixels = 1.0f;

// Points tried after the seeded one and the centre: a 3 x 3 spread over the inner part of the box
// (the rim of a button is often a shadow or a rounded corner outside its shape).
constexpr std::array<float, 3> kSpread{0.25f, 0.5f, 0.75f};

} // namespace

glm::vec2 TapFinder::PixelOf(const uikit::UiObject& object, glm::vec2 fraction) {
    return uikit::UiRoot::inst().uiToScreen(object.localToGlobal(fraction * object.size()));
}

std::optional<TapFinder::Rect> TapFinder::ScreenRect(const uikit::UiObject& object) {
    if (!uikit::UiRoot::exists())
        return std::nullopt;
    const uikit::UiRoot& root = uikit::UiRoot::inst();
    // Starts inside out, so the first corner sets both bounds and no made-up point widens the box.
    Rect r{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
        const glm::vec2 p = PixelOf(object, corner);
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    const glm::vec2 screen(root.screenSize());
    // Cutting to the screen can turn the box inside out. On a screen 1000 wide, a box from 1100 to
    // 1200 becomes min 1100, max 1000: its width of -100 fails the size test below.
    r.min = glm::max(r.min, glm::vec2(0.0f));
    r.max = glm::min(r.max, screen);
    if (r.max.x - r.min.x < kSeenPixels || r.max.y - r.min.y < kSeenPixels)
        return std::nullopt;
    return r;
}

bool TapFinder::IsSeen(const uikit::UiObject& object) {
    if (!uikit::UiRoot::exists() || object.isDisposed())
        return false;
    const uikit::UiComponent& top = uikit::UiRoot::inst().view();
    float alpha = 1.0f;
    const uikit::UiObject* o = &object;
    for (; o != nullptr; o = o->parent()) {
        if (!o->shown())
            return false;
        // Opacity multiplies down the tree: an object at 0.1 inside a parent at 0.1 comes to 0.01,
        // under kSeenAlpha, though each alone would pass.
        alpha *= o->alpha();
        if (o == &top)
            break;
    }
    // A detached object runs out of parents, leaving `o` null, so it fails here whatever its
    // opacity.
    return o == &top && alpha >= kSeenAlpha;
}

bool TapFinder::Reaches(const uikit::UiObject& object, glm::vec2 pixel) {
    if (!uikit::UiRoot::exists())
        return false;
    const uikit::UiObject* hit = uikit::UiRoot::inst().hitTest(pixel);
    return hit != nullptr && hit->isDescendantOf(&object);
}

uikit::UiObject* TapFinder::FindSeen(const uikit::UiObject& under, std::string_view name) {
    // A match that is not seen does not end the search; its children and later siblings are still
    // tried.
    if (under.name() == name && IsSeen(under))
        return const_cast<uikit::UiObject*>(&under);
    if (const auto* comp = under.as<uikit::UiComponent>())
        for (const uikit::UiObjectPtr& child : comp->children())
            if (uikit::UiObject* found = FindSeen(*child, name))
                return found;
    return nullptr;
}

std::optional<glm::vec2> TapFinder::TapPoint(const uikit::UiObject& object, engine::Random* random) {
    if (!IsSeen(object))
        return std::nullopt;
    const std::optional<Rect> onScreen = ScreenRect(object);
    if (!onScreen)
        return std::nullopt;
    std::vector<glm::vec2> fractions;
    if (random != nullptr)
        fractions.emplace_back(random->range(0.25f, 0.75f), random->range(0.25f, 0.75f));
    fractions.emplace_back(0.5f, 0.5f);
    for (float fy : kSpread)
        for (float fx : kSpread)
            fractions.emplace_back(fx, fy);
    for (glm::vec2 f : fractions) {
        const glm::vec2 p = PixelOf(object, f);
        // The bounds come first because a point of a partly visible box may lie off the screen.
        if (onScreen->contains(p) && Reaches(object, p))
            return p;
    }
    return std::nullopt;
}

} // namespace Tankorb
