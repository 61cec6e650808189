// The root: content scaling for each mode and screen, screen <-> UI points, hit testing (top-most,
// touchable, shown, enabled, clipped), clicks only for a press and release on the same object,
// bubbling to ancestors, drags that scroll instead of clicking, the engine's input and frame, and
// an unchanged interface producing its frame's draw list without allocating.
#include "support/UiFixture.h"

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "uikit/UiGraph.h"
#include "uikit/UiImage.h"
#include "uikit/UiList.h"
#include "uikit/UiScrollPane.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTransition.h"
#include "uikit/UiTween.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts allocations while asked to (for the test of an unchanged frame); otherwise plain.
namespace {
// Limits the count to the stretch a test marks. Both variables are atomic because other threads
// may allocate at the same time.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
} // namespace

// Replaces the global allocator for the whole test program, so it must keep the standard's
// contract: a non-null pointer or std::bad_alloc. The default array new comes through here too and
// is counted. Nothing in it may allocate with new, or it would call itself.
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using uikit::UiComponent;
using uikit::UiObject;
using uikit::UiScaleMode;

// Adds a named, sized graph to the parent as a plain target for touches and drawing. The parent
// holds it too, so a test may drop the returned pointer and the box stays in the tree.
std::shared_ptr<uikit::UiGraph> box(UiComponent& parent, const std::string& name, glm::vec2 pos,
                                    glm::vec2 size) {
    auto g = std::make_shared<uikit::UiGraph>();
    g->setName(name);
    g->setPosition(pos);
    g->setSize(size);
    parent.addChild(g);
    return g;
}

class UiRootTest : public testsupport::UiFixture {};

// MatchWidthOrHeight takes the smaller of the two ratios to the 750 x 1334 design: 540 x 960 gives
// 0.72 and 0.7196, so the height decides and the root becomes 750.4 wide. Letterbox takes the
// smaller ratio too, but keeps the root at 750 x 1334 and puts half of what is left over on either
// side: (1000 - 750) / 2 = 125, and for 375 x 1000, (1000 - 667) / 2 = 166.5.
TEST_F(UiRootTest, ContentScalesToTheScreen) {
    const struct {
        glm::ivec2 screen;
        UiScaleMode mode;
        float scale;
        glm::vec2 size;
        glm::vec2 offset;
    } cases[] = {
        {{540, 960},
         UiScaleMode::MatchWidthOrHeight,
         960.0f / 1334.0f,
         {540.0f * 1334.0f / 960.0f, 1334},
         {0, 0}},
        {{750, 1000}, UiScaleMode::MatchWidthOrHeight, 1000.0f / 1334.0f, {1000.5f, 1334}, {0, 0}},
        {{1500, 1334}, UiScaleMode::MatchWidthOrHeight, 1.0f, {1500, 1334}, {0, 0}},
        {{750, 2668}, UiScaleMode::MatchWidthOrHeight, 1.0f, {750, 2668}, {0, 0}},
        {{540, 960}, UiScaleMode::MatchWidth, 0.72f, {750, 960.0f / 0.72f}, {0, 0}},
        {{540, 960}, UiScaleMode::MatchHeight, 960.0f / 1334.0f, {540.0f * 1334.0f / 960.0f, 1334}, {0, 0}},
        {{1000, 1334}, UiScaleMode::Letterbox, 1.0f, {750, 1334}, {125, 0}},
        {{375, 1000}, UiScaleMode::Letterbox, 0.5f, {750, 1334}, {0, 166.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " mode " << int(c.mode));
        root().setContentScale({750, 1334}, c.mode);
        root().setScreenSize(c.screen);
        EXPECT_NEAR(root().contentScale(), c.scale, 1e-5f);
        EXPECT_NEAR(root().size().x, c.size.x, 0.05f);
        EXPECT_NEAR(root().size().y, c.size.y, 0.05f);
        EXPECT_NEAR(root().offset().x, c.offset.x, 1e-3f);
        EXPECT_NEAR(root().offset().y, c.offset.y, 1e-3f);
        // The root's top-left corner is at the top-left of the content on screen (y up).
        const glm::vec2 tl = root().uiToScreen({0, 0});
        EXPECT_NEAR(tl.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(tl.y, float(c.screen.y) - c.offset.y, 1e-3f);
        const glm::vec2 p{123, 456};
        const glm::vec2 back = root().screenToUi(root().uiToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST_F(UiRootTest, FullScreenObjectsFollowTheScreen) {
    auto screen = std::make_shared<UiComponent>();
    root().addChild(screen);
    screen->makeFullScreen();
    screen->addRelation(root().view(), uikit::UiRelation::Size);
    // Placed while the screen is 1334 high, so the box ends right at the bottom edge; 166 more
    // units of height move it from 1234 to 1400.
    auto bottom = box(*screen, "bottom", {0, 1234}, {100, 100});
    bottom->addRelation(*screen, uikit::UiRelation::Bottom);
    root().setScreenSize({750, 1500});
    EXPECT_EQ(screen->size(), glm::vec2(750, 1500));
    EXPECT_EQ(bottom->y(), 1400.0f); // still 100 above the bottom edge
}

TEST_F(UiRootTest, HitTestingFindsTheTopMostTouchableShownObject) {
    auto layer = std::make_shared<UiComponent>();
    root().addChild(layer);
    auto below = box(*layer, "below", {0, 0}, {200, 200});
    auto above = box(*layer, "above", {50, 50}, {100, 100});
    // The layer has no size set, yet its children are found: a parent's box limits hits on its
    // children only when it clips them.
    const glm::vec2 both = root().uiToScreen({75, 75});
    const glm::vec2 onlyBelow = root().uiToScreen({10, 10});
    const glm::vec2 nothing = root().uiToScreen({500, 500});
    EXPECT_EQ(root().hitTest(both), above.get());
    EXPECT_EQ(root().hitTest(onlyBelow), below.get());
    EXPECT_EQ(root().hitTest(nothing), nullptr); // the layer itself is not opaque

    above->setTouchable(false);
    EXPECT_EQ(root().hitTest(both), below.get());
    above->setTouchable(true);
    above->setVisible(false);
    EXPECT_EQ(root().hitTest(both), below.get());
    above->setVisible(true);
    above->setEnabled(false);
    EXPECT_EQ(root().hitTest(both), below.get());
    above->setEnabled(true);
    layer->setTouchable(false); // takes its whole subtree out
    EXPECT_EQ(root().hitTest(both), nullptr);
    layer->setTouchable(true);
    layer->setOpaque(true);
    EXPECT_EQ(root().hitTest(nothing), nullptr); // opaque, but the point is outside its box
    layer->setSize(750, 1334);
    EXPECT_EQ(root().hitTest(nothing), layer.get());
}

TEST_F(UiRootTest, ClippedChildrenAreHitOnlyInsideTheClip) {
    auto panel = std::make_shared<UiComponent>();
    panel->setSize(100, 100);
    panel->setOverflow(uikit::UiOverflow::Hidden);
    root().addChild(panel);
    auto wide = box(*panel, "wide", {0, 0}, {300, 50});
    EXPECT_EQ(root().hitTest(root().uiToScreen({50, 25})), wide.get());
    // x = 200 is inside the 300 wide child but past the 100 wide panel that clips it.
    EXPECT_EQ(root().hitTest(root().uiToScreen({200, 25})), nullptr);
}

TEST_F(UiRootTest, RotatedAndScaledObjectsAreHitWhereTheyAreDrawn) {
    auto g = box(root().view(), "g", {100, 100}, {100, 20});
    // With the pivot at the top-left corner the box turns about (100, 100): a local point (x, y)
    // lands at (100 - y, 100 + x), so (90, 150) is local (50, 10). The other point, (150, 110),
    // was inside before the turn.
    g->setPivot(0, 0);
    g->setRotation(90); // now covers x 80..100, y 100..200
    EXPECT_EQ(root().hitTest(root().uiToScreen({90, 150})), g.get());
    EXPECT_EQ(root().hitTest(root().uiToScreen({150, 110})), nullptr);
    // A zero scale leaves no area and a transform without an inverse; the hit test must answer
    // with a miss.
    g->setScale(0, 0);
    EXPECT_EQ(root().hitTest(root().uiToScreen({90, 150})), nullptr);
}

TEST_F(UiRootTest, AClickNeedsPressAndReleaseOnTheSameObject) {
    auto a = box(root().view(), "a", {0, 0}, {100, 100});
    auto b = box(root().view(), "b", {200, 0}, {100, 100});
    std::vector<std::string> clicks;
    a->onClick([&] { clicks.push_back("a"); });
    b->onClick([&] { clicks.push_back("b"); });
    const glm::vec2 pa = root().uiToScreen({50, 50}), pb = root().uiToScreen({250, 50});
    // Two of the releases below count: the tap on a, and the press on b that wandered off and came
    // back. Pressing a and releasing on b clicks neither box, and the last release has no press to
    // pair with.
    tap(pa);
    root().pointerDown(pa);
    root().pointerUp(pb);
    root().pointerDown(pb);
    root().pointerMove(pa);
    root().pointerMove(pb); // back again before the release
    root().pointerUp(pb);
    root().pointerUp(pb); // a release without a press
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
}

TEST_F(UiRootTest, ClicksBubbleFromTheDeepestObjectUntilStopped) {
    auto outer = std::make_shared<UiComponent>();
    outer->setSize(300, 300);
    root().addChild(outer);
    auto inner = std::make_shared<UiComponent>();
    inner->setSize(200, 200);
    inner->setOpaque(true);
    outer->addChild(inner);
    auto icon = box(*inner, "icon", {0, 0}, {50, 50});
    auto title = box(*inner, "title", {100, 0}, {50, 50});
    std::vector<std::string> order;
    outer->onClick([&] { order.push_back("outer"); });
    inner->onClick([&] { order.push_back("inner"); });
    icon->onClickEvent([&](uikit::UiPointerEvent& e) {
        order.push_back("icon");
        EXPECT_EQ(e.target, icon.get());
    });
    tapCentre(*icon);
    EXPECT_EQ(order, (std::vector<std::string>{"icon", "inner", "outer"}));
    // Pressed on the icon, released on the title: the click belongs to what holds both.
    order.clear();
    root().pointerDown(screenOf(*icon, {25, 25}));
    root().pointerUp(screenOf(*title, {25, 25}));
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    order.clear();
    // This handler joins the one already on inner, so "inner" is still recorded; stopping the
    // event there keeps it from outer.
    inner->onClickEvent([](uikit::UiPointerEvent& e) { e.stopPropagation(); });
    tapCentre(*icon);
    EXPECT_EQ(order, (std::vector<std::string>{"icon", "inner"}));
}

TEST_F(UiRootTest, AHandlerMayDisposeWhatWasPressed) {
    auto window = std::make_shared<UiComponent>();
    window->setSize(300, 300);
    root().addChild(window);
    auto close = box(*window, "close", {0, 0}, {50, 50});
    int windowClicks = 0;
    // A shared_ptr captured here would close a ring: the window holds the button, the button holds
    // its handler, and the handler would hold the window.
    close->onClick([w = std::weak_ptr<UiComponent>(window)] {
        if (auto win = w.lock())
            win->dispose();
    });
    window->onClick([&] { ++windowClicks; });
    // The test gives up its own pointers so that the tree is the last owner; weak then shows
    // whether the root lets go of the pressed objects after the tap. The point on the button is
    // worked out before close is reset, because screenOf needs the object.
    std::weak_ptr<UiComponent> weak = window;
    window.reset();
    auto closePoint = screenOf(*close, {25, 25});
    close.reset();
    tap(closePoint);
    // The click would bubble from the button to the window, but the window was disposed in
    // between, so its handler must not run.
    EXPECT_EQ(windowClicks, 0);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(root().view().numChildren(), 0u);
}

TEST_F(UiRootTest, DraggingAListScrollsItAndIsNotAClick) {
    auto list = std::make_shared<uikit::UiList>();
    list->setSize(200, 300);
    list->setOverflow(uikit::UiOverflow::Scroll);
    root().addChild(list);
    std::vector<std::shared_ptr<uikit::UiGraph>> items;
    int clicks = 0;
    // Ten items of 100 in a 300 high list make 1000 of content and a furthest scroll of 700. The
    // press at y = 250 is on item 2, which covers 200..300.
    for (int i = 0; i < 10; ++i) {
        items.push_back(box(*list, "item" + std::to_string(i), {0, 0}, {200, 100}));
        items.back()->onClick([&] { ++clicks; });
    }
    const glm::vec2 start = root().uiToScreen({100, 250});
    root().pointerDown(start);
    EXPECT_TRUE(root().touchOnUi());
    EXPECT_EQ(root().touchTarget(), items[2].get());
    root().pointerMove(start + glm::vec2(0, 5)); // within the threshold: still a press
    EXPECT_EQ(root().draggedPane(), nullptr);
    // The distance counts from the press, the first 5 included, so the scroll is 150 and not 145.
    root().pointerMove(start + glm::vec2(0, 150)); // the finger goes up: the content follows
    EXPECT_EQ(root().draggedPane(), list->scrollPane());
    EXPECT_NEAR(list->scrollPane()->posY(), 150.0f, 1e-3f);
    root().pointerMove(start + glm::vec2(0, 5000));
    EXPECT_NEAR(list->scrollPane()->posY(), 700.0f, 1e-3f); // clamped at the end
    root().pointerUp(start + glm::vec2(0, 5000));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(root().pointerPressed());
    tap(root().uiToScreen({100, 50}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRootTest, LetterboxBarsTakeNoTouchesAndClipTheDrawing) {
    root().setContentScale({750, 1334}, UiScaleMode::Letterbox);
    root().setScreenSize({1000, 1334});
    // Big enough to lie under both bars: with the offset of 125, screen x = 50 is -75 in UI units,
    // inside its -500..1500. A miss there can then come from the bar alone.
    auto full = std::make_shared<UiComponent>();
    full->setOpaque(true);
    full->setSize(2000, 2000);
    full->setPosition(-500, 0);
    root().addChild(full);
    EXPECT_EQ(root().hitTest({50, 600}), nullptr); // in the left bar
    EXPECT_EQ(root().hitTest({500, 600}), full.get());
    const auto& list = root().buildDrawList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].kind, engine::UiDrawKind::ClipPush);
    EXPECT_EQ(list[0].position, glm::vec2(125, 0));
    EXPECT_EQ(list[0].size, glm::vec2(750, 1334));
}

TEST_F(UiRootTest, TheEnginesInputAndFrameDriveTheRoot) {
    auto a = box(root().view(), "a", {0, 0}, {100, 100});
    int clicks = 0, ticks = 0;
    a->onClick([&] { ++clicks; });
    // An interval of 0 with a count of 0 keeps firing, once a frame: three root frames below,
    // three ticks.
    root().timers().add(0.0f, 0, [&] { ++ticks; });
    engine::Input& input = engine().input();
    // The null renderer's screen is 540 x 960: the root follows it in frame().
    const float s = 960.0f / 1334.0f;
    // Input is in screen pixels with y up, so UI (50, 50) is scaled by s and measured down from
    // the top at 960. The events go in first, runFrames() lets the engine take them in, and
    // root().frame() then acts on them.
    input.injectPointerDown(50 * s, 960 - 50 * s);
    input.injectPointerUp(50 * s, 960 - 50 * s); // a quick tap within one frame
    runFrames(1);
    root().frame(engine());
    EXPECT_EQ(root().screenSize(), glm::ivec2(540, 960));
    EXPECT_EQ(clicks, 1);
    input.injectPointerDown(50 * s, 960 - 50 * s);
    runFrames(1);
    root().frame(engine());
    EXPECT_TRUE(root().touchOnUi());
    input.injectPointerUp(50 * s, 960 - 50 * s);
    runFrames(1);
    root().frame(engine());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ticks, 3);
    // The renderer draws the root's list, and lets go of it with the root.
    EXPECT_EQ(engine().renderer().uiDrawList(), &root().drawList());
    uikit::UiRoot::reset();
    EXPECT_EQ(engine().renderer().uiDrawList(), nullptr);
}

TEST_F(UiRootTest, AnUnchangedInterfaceMakesItsFrameWithoutAllocating) {
    auto screen = std::make_shared<UiComponent>();
    screen->makeFullScreen();
    root().addChild(screen);
    auto panel = std::make_shared<uikit::UiImage>();
    uikit::UiShape shape;
    shape.radius = 10;
    panel->setShape(shape);
    panel->setSize(300, 200);
    screen->addChild(panel);
    auto text = std::make_shared<uikit::UiTextField>();
    text->setSize(300, 200);
    text->setText(
        "A text long enough to need the heap, [color=#FF0000]with a coloured part[/color] and more words");
    screen->addChild(text);
    auto list = std::make_shared<uikit::UiList>();
    list->setSize(200, 300);
    list->setOverflow(uikit::UiOverflow::Scroll);
    screen->addChild(list);
    for (int i = 0; i < 8; ++i)
        box(*list, "item", {0, 0}, {200, 100})->setShape(shape);
    list->scrollPane()->setPosY(150);
    auto spinner = box(*screen, "spinner", {400, 400}, {50, 50});
    // The spinner keeps turning, so the measured frames have a transition to run while the number
    // of draw commands stays the same.
    auto* spin = screen->addTransition(std::make_unique<uikit::UiTransition>(*screen, "spin"));
    uikit::UiTransitionItem item;
    item.target = spinner;
    item.property = uikit::UiTransitionProperty::Rotation;
    item.tween = true;
    item.duration = 1.0f;
    item.to = {360, 0};
    spin->addItem(item);
    spin->play(nullptr, -1);
    root().timers().add(
        0.5f, 0, [] {}, screen.get());
    uiFrames(3); // warm up: layouts, storage of the draw list
    const size_t commands = root().drawList().size();
    EXPECT_GT(commands, 8u);

    gAllocations = 0;
    gCounting = true;
    // The probe proves that the replaced operator new is in use; without it a count of 0 would
    // mean nothing. Its one allocation is cleared again before the 30 frames.
    auto probe = std::make_unique<int>(1); // the counter counts
    EXPECT_EQ(gAllocations.load(), 1);
    gAllocations = 0;
    uiFrames(30);
    // Counting stops before the checks, since the test library may allocate in them.
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(root().drawList().size(), commands);
}

} // namespace
