// Where the player may tap: only an object a person could see and tap (shown with its ancestors,
// opaque enough, touchable, enabled, on screen, not covered), at a pixel inside the object's box
// on the screen, which the toolkit's own hit test and a real press and release turn into its
// click.
#include "game/autoplay/TapFinder.h"

#include "engine/util/Random.h"
#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tankorb {
namespace {

using uikit::UiComponent;
using uikit::UiGraph;
using uikit::UiObject;

// A screen (full-size container) holding a panel with a button, and a second panel beside it
// that can be moved over the button.
class TapFinderTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        screen = std::make_shared<UiComponent>();
        screen->setName("screen");
        screen->makeFullScreen();
        root().addChild(screen);
        panel = std::make_shared<UiComponent>();
        panel->setName("panel");
        panel->setPosition(100, 300);
        panel->setSize(500, 400);
        screen->addChild(panel);
        button = std::make_shared<UiGraph>();
        button->setName("btnGet");
        button->setPosition(150, 200);
        button->setSize(200, 80);
        panel->addChild(button);
        button->onClick([this] { ++clicks; });
        other = std::make_shared<UiGraph>();
        other->setName("other");
        other->setPosition(0, 0);
        other->setSize(10, 10);
        screen->addChild(other);
    }

    // Presses and releases at `pixel` through the root's pointer handling.
    void touch(glm::vec2 pixel) {
        root().pointerDown(pixel);
        root().pointerUp(pixel);
    }

    std::shared_ptr<UiComponent> screen;
    std::shared_ptr<UiComponent> panel;
    std::shared_ptr<UiGraph> button;
    std::shared_ptr<UiGraph> other;
    int clicks = 0;
};

struct UntappableCase {
    const char* name;
    std::function<void(UiComponent& screen, UiComponent& panel, UiGraph& button, UiGraph& other)> change;
};

class TapFinderUntappableTest : public TapFinderTest, public ::testing::WithParamInterface<UntappableCase> {};

TEST_P(TapFinderUntappableTest, AButtonAPersonCouldNotTapHasNoTapPoint) {
    GetParam().change(*screen, *panel, *button, *other);
    engine::Random random(3);
    EXPECT_FALSE(TapFinder::TapPoint(*button, &random).has_value());
    EXPECT_FALSE(TapFinder::TapPoint(*button).has_value());
    // Whatever a finger does on its box, the button takes no click (the finder is no stricter
    // than the screen for these cases: a person could not tap it either).
    if (auto rect = TapFinder::ScreenRect(*button))
        touch(rect->centre());
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapFinderUntappableTest,
    ::testing::Values(
        UntappableCase{"Hidden", [](auto&, auto&, UiGraph& b, auto&) { b.setVisible(false); }},
        UntappableCase{"ParentHidden", [](auto&, UiComponent& p, auto&, auto&) { p.setVisible(false); }},
        UntappableCase{"Untouchable", [](auto&, auto&, UiGraph& b, auto&) { b.setTouchable(false); }},
        UntappableCase{"ParentUntouchable",
                       [](auto&, UiComponent& p, auto&, auto&) { p.setTouchable(false); }},
        UntappableCase{"Disabled", [](auto&, auto&, UiGraph& b, auto&) { b.setEnabled(false); }},
        UntappableCase{"ParentDisabled", [](auto&, UiComponent& p, auto&, auto&) { p.setEnabled(false); }},
        UntappableCase{"ScaledToNothing", [](auto&, auto&, UiGraph& b, auto&) { b.setScale(0.0f, 0.0f); }},
        UntappableCase{"OffScreen", [](auto&, auto&, UiGraph& b, auto&) { b.setPosition(2000, 200); }},
        UntappableCase{"CoveredByAShade",
                       [](UiComponent& s, auto&, auto&, UiGraph& o) { o.setSize(s.size()); }},
        UntappableCase{"Detached", [](auto&, UiComponent& p, auto&, auto&) { p.removeFromParent(); }},
        UntappableCase{"Disposed", [](auto&, auto&, UiGraph& b, auto&) { b.dispose(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Invisible to a person, yet the toolkit's hit test would still deliver a touch there: the finder
// must refuse these on its own.
TEST_F(TapFinderTest, AFullyTransparentButtonOrPanelIsNotTapped) {
    for (UiObject* faded : {static_cast<UiObject*>(button.get()), static_cast<UiObject*>(panel.get())}) {
        faded->setAlpha(0.0f);
        EXPECT_FALSE(TapFinder::TapPoint(*button).has_value()) << faded->name();
        faded->setAlpha(1.0f);
        EXPECT_TRUE(TapFinder::TapPoint(*button).has_value()) << faded->name();
    }
}

struct PlacementCase {
    const char* name;
    glm::ivec2 screenSize;
    float panelScale;
    float panelRotation;
};

class TapFinderPlacementTest : public TapFinderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TapFinderPlacementTest, TheTapPointLiesInTheButtonsScreenRectAndClicksIt) {
    const PlacementCase& c = GetParam();
    root().setScreenSize(c.screenSize);
    screen->makeFullScreen();
    panel->setPivot(0.5f, 0.5f);
    panel->setScale(c.panelScale, c.panelScale);
    panel->setRotation(c.panelRotation);

    auto rect = TapFinder::ScreenRect(*button);
    ASSERT_TRUE(rect.has_value());
    // The rect is the button's box on the screen: its centre is the box's centre in pixels.
    const glm::vec2 centre = TapFinder::PixelOf(*button, {0.5f, 0.5f});
    EXPECT_NEAR(rect->centre().x, centre.x, 0.5f);
    EXPECT_NEAR(rect->centre().y, centre.y, 0.5f);
    if (c.panelRotation == 0.0f) {
        EXPECT_NEAR(rect->max.x - rect->min.x, root().contentScale() * c.panelScale * 200.0f, 1.0f);
        EXPECT_NEAR(rect->max.y - rect->min.y, root().contentScale() * c.panelScale * 80.0f, 1.0f);
    }

    for (unsigned long long seed : {1ull, 2ull, 99ull}) {
        engine::Random random(seed);
        auto p = TapFinder::TapPoint(*button, &random);
        ASSERT_TRUE(p.has_value()) << "seed " << seed;
        EXPECT_TRUE(rect->contains(*p)) << "seed " << seed;
        EXPECT_TRUE(TapFinder::Reaches(*button, *p));
        const int before = clicks;
        touch(*p);
        EXPECT_EQ(clicks, before + 1) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, TapFinderPlacementTest,
                         ::testing::Values(PlacementCase{"DesignScreen", {750, 1334}, 1.0f, 0.0f},
                                           PlacementCase{"SmallWindow", {540, 960}, 1.0f, 0.0f},
                                           PlacementCase{"OpeningAnimation", {540, 960}, 0.6f, 0.0f},
                                           PlacementCase{"Turned", {750, 1334}, 1.0f, 30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapFinderTest, APartlyCoveredButtonIsTappedWhereItShows) {
    // The other box covers the button's middle and left: the centre is not a tap point any more.
    other->setPosition(panel->x() + button->x() - 10, panel->y() + button->y() - 10);
    other->setSize(140, 100);
    ASSERT_FALSE(TapFinder::Reaches(*button, TapFinder::PixelOf(*button, {0.5f, 0.5f})));
    for (unsigned long long seed : {4ull, 5ull, 6ull}) {
        engine::Random random(seed);
        auto p = TapFinder::TapPoint(*button, &random);
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(TapFinder::Reaches(*button, *p));
        const int before = clicks;
        touch(*p);
        EXPECT_EQ(clicks, before + 1);
    }
}

TEST_F(TapFinderTest, SeedsTapDifferentPointsAndASeedRepeatsItsPoint) {
    engine::Random a(1), b(1), c(2);
    auto pa = TapFinder::TapPoint(*button, &a);
    auto pb = TapFinder::TapPoint(*button, &b);
    auto pc = TapFinder::TapPoint(*button, &c);
    ASSERT_TRUE(pa && pb && pc);
    EXPECT_EQ(*pa, *pb);
    EXPECT_NE(*pa, *pc);
}

TEST_F(TapFinderTest, AnObjectIsReachedThroughWhatItHoldsButNotThroughWhatCoversIt) {
    // A sibling drawn over the button takes its touches.
    auto cover = std::make_shared<UiGraph>();
    cover->setSize(button->size());
    cover->setPosition(button->position());
    panel->addChild(cover);
    EXPECT_FALSE(TapFinder::TapPoint(*button).has_value());
    cover->removeFromParent();
    EXPECT_TRUE(TapFinder::TapPoint(*button).has_value());
    // A container that takes no touches itself is tapped through the picture inside it.
    auto inner = std::make_shared<UiComponent>();
    inner->setSize(button->size());
    inner->setPosition(button->position());
    panel->addChild(inner);
    EXPECT_FALSE(TapFinder::TapPoint(*inner).has_value()); // nothing in it to touch yet
    auto label = std::make_shared<UiGraph>();
    label->setSize(button->size());
    inner->addChild(label);
    EXPECT_TRUE(TapFinder::TapPoint(*inner).has_value());
}

} // namespace
} // namespace Tankorb
