// The container: finding children by name and by path, moving children between parents and
// refusing to make a loop, ordering, removing with and without disposal, and disposal of the
// whole tree.
#include "support/UiFixture.h"

#include "uikit/UiController.h"
#include "uikit/UiImage.h"
#include "uikit/UiTransition.h"

namespace {

using uikit::UiComponent;
using uikit::UiObject;

// Components get no name by themselves here, and the lookups go by name.
std::shared_ptr<UiComponent> named(const std::string& name) {
    auto c = std::make_shared<UiComponent>();
    c->setName(name);
    return c;
}

class UiComponentTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // top / a / b / c, with a leaf image "pic" beside b
        top = named("top");
        auto a = named("a"), b = named("b"), c = named("c");
        auto pic = std::make_shared<uikit::UiImage>();
        pic->setName("pic");
        top->addChild(a);
        a->addChild(b);
        a->addChild(pic);
        b->addChild(c);
    }
    // The fixture owns only the top; the rest of the tree lives through its parents. A test that
    // removes or disposes of a part and still looks at it must take its own shared pointer first.
    std::shared_ptr<UiComponent> top;
};

TEST_F(UiComponentTest, FindsChildrenByPath) {
    // A path is matched one segment at a time from the direct children, and an empty segment
    // matches nothing, which rules out "", "a//b", "/a" and "a/". The path "a/pic/c" fails because
    // an image has no children to search.
    const struct {
        const char* path;
        const char* found; // nullptr: not found
    } cases[] = {
        {"a", "a"},         {"a/b", "b"},         {"a/b/c", "c"},    {"a/pic", "pic"},
        {"a/x/c", nullptr}, {"", nullptr},        {"a//b", nullptr}, {"/a", nullptr},
        {"a/", nullptr},    {"a/pic/c", nullptr}, {"b", nullptr}, // not a direct child
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        UiObject* o = top->getChildByPath(c.path);
        if (c.found) {
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->name(), c.found);
        } else {
            EXPECT_EQ(o, nullptr);
        }
    }
    EXPECT_NE(top->getChildAs<UiComponent>("a/b"), nullptr);
    // The image exists at this path, but it is not a UiComponent, so the typed lookup gives null
    // instead of a wrongly typed pointer.
    EXPECT_EQ(top->getChildAs<UiComponent>("a/pic"), nullptr);
}

TEST_F(UiComponentTest, AddingMovesAChildAndRefusesLoops) {
    auto other = named("other");
    UiObject* a = top->getChild("a");
    // Holds the child by shared pointer, which is what addChild takes; the raw pointer from
    // getChild carries no ownership.
    auto aPtr = top->childPtr(a);
    EXPECT_EQ(other->addChild(aPtr), a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(top->numChildren(), 0u);
    // b is inside a: a cannot go under b, nor a component under itself.
    auto b = a->as<UiComponent>()->childPtr(a->as<UiComponent>()->getChild("b"));
    EXPECT_EQ(b->as<UiComponent>()->addChild(aPtr), nullptr);
    EXPECT_EQ(other->addChild(other), nullptr);
    EXPECT_EQ(other->addChild(nullptr), nullptr);
    // The refused calls must leave the tree as it was: a keeps the parent it had before them.
    EXPECT_EQ(a->parent(), other.get());
}

// The order runs z, x, y after the insertion at 0, so y is at 2. Index 99 is brought down to the
// last place, giving x, y, z. Adding x again moves it to the end without a second entry: y, z, x.
// An object that is no child has index -1, and an index past the end gives null.
TEST_F(UiComponentTest, OrderAndIndexes) {
    auto p = named("p");
    auto x = named("x"), y = named("y"), z = named("z");
    p->addChild(x);
    p->addChild(y);
    p->addChildAt(z, 0);
    EXPECT_EQ(p->getChildAt(0), z.get());
    EXPECT_EQ(p->getChildIndex(y.get()), 2);
    p->setChildIndex(z.get(), 99);
    EXPECT_EQ(p->getChildIndex(z.get()), 2);
    p->addChild(x); // already here: moves to the top
    EXPECT_EQ(p->getChildIndex(x.get()), 2);
    EXPECT_EQ(p->getChildIndex(top.get()), -1);
    EXPECT_EQ(p->getChildAt(7), nullptr);
}

TEST_F(UiComponentTest, RemovingKeepsOrDisposes) {
    UiObject* a = top->getChild("a");
    auto kept = top->removeChild(a);
    ASSERT_EQ(kept.get(), a);
    EXPECT_FALSE(kept->isDisposed());
    EXPECT_EQ(kept->parent(), nullptr);
    // The object is no longer a child, so a second removal returns null and changes nothing.
    EXPECT_EQ(top->removeChild(a), nullptr);
    top->addChild(kept);
    // Index 0 is a, the only child. The true asks for disposal, yet the returned pointer still
    // keeps the object in memory, so its state can be read.
    auto gone = top->removeChildAt(0, true);
    EXPECT_TRUE(gone->isDisposed());
    EXPECT_TRUE(gone->as<UiComponent>()->getChild("b") == nullptr); // its children went with it
}

TEST_F(UiComponentTest, DisposingATreeDisposesEveryObjectAndStopsTransitions) {
    // Both levels are held here so that they can be asked after the disposal, which has to reach b
    // through a.
    auto a = top->childPtr(top->getChild("a"));
    auto b = a->as<UiComponent>()->childPtr(a->as<UiComponent>()->getChild("b"));
    auto* t = top->addTransition(std::make_unique<uikit::UiTransition>(*top, "t"));
    uikit::UiTransitionItem item;
    item.target = b;
    item.tween = true;
    item.duration = 1.0f;
    item.to = {100, 0};
    t->addItem(item);
    bool completed = false;
    t->play([&] { completed = true; });
    // Disposal comes before any frame has run, so the one-second tween is stopped while under way.
    // Stopping is not completing: the callback must stay silent then and during the frames that
    // follow.
    top->dispose();
    EXPECT_TRUE(a->isDisposed());
    EXPECT_TRUE(b->isDisposed());
    EXPECT_FALSE(t->isPlaying());
    uiFrames(120);
    EXPECT_FALSE(completed);
    EXPECT_EQ(top->addChild(named("late")), nullptr); // a disposed component takes no children
}

// Adding returns a raw pointer to an object the component now owns. An unknown name gives null, so
// callers have to check before use.
TEST_F(UiComponentTest, ControllersAndTransitionsByName) {
    auto* c = top->addController(
        std::make_unique<uikit::UiController>("state", std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(top->getController("state"), c);
    EXPECT_EQ(c->owner(), top.get());
    EXPECT_EQ(top->getController("none"), nullptr);
    EXPECT_EQ(top->getControllerAt(0), c);
    auto* t = top->addTransition(std::make_unique<uikit::UiTransition>(*top, "show"));
    EXPECT_EQ(top->getTransition("show"), t);
    EXPECT_EQ(top->getTransition("hide"), nullptr);
}

} // namespace
