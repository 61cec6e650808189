// The component wrapper: child paths, owned children, timers on the toolkit's shared timers, and
// disposal that takes subscriptions, timers, children and the UI object along.
#include "game/ui/BaseComponent.h"

#include "game/events/EventManager.h"
#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiRoot.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Exercises BaseComponent over a small nested UI tree and the toolkit's shared timers. A component
// wraps a UI object, owns the children handed to AddComp, and lists its running timers in
// timeList. Dispose ends its subscriptions, timers, children and UI object in one call, but the
// child components are deleted later, by ReleaseDisposed. The tests move time on with uiFrames,
// given a number of frames and the seconds for each, and count callbacks; Probe writes disposals
// and deletions to a journal so that their order can be compared.
class BaseComponentTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Top > a (Mid) > b (Inner) > c (a text)
        addComponents({
            {"Inner",
             {{"size", {100, 100}}, {"children", {{{"type", "text"}, {"name", "c"}, {"text", "hi"}}}}}},
            {"Mid",
             {{"size", {200, 200}},
              {"children", {{{"type", "component"}, {"name", "b"}, {"src", "ui://T/Inner"}}}}}},
            {"Top",
             {{"size", {300, 300}},
              {"children", {{{"type", "component"}, {"name", "a"}, {"src", "ui://T/Mid"}}}}}},
        });
        top = uikit::UiPackage::createObject("T", "Top");
        ASSERT_NE(top, nullptr);
    }
    uikit::UiObject* GetChildOf(std::string_view path) { return BaseComponent::GetChild(top.get(), path); }
    // This shared hold keeps the tree's memory after a component has disposed it, so isDisposed()
    // can still be asked.
    uikit::UiObjectPtr top;
};

// Records its own disposal and deletion into a shared journal.
class Probe : public BaseComponent {
public:
    Probe(std::string name, std::vector<std::string>& journal, uikit::UiObject* o = nullptr)
        : BaseComponent(o), name_(std::move(name)), journal_(journal) {}
    // Once this body has run, a Dispose call from the base destructor no longer reaches the
    // override below, so a Probe deleted without being disposed logs only its deletion.
    ~Probe() override { journal_.push_back("delete " + name_); }
    // The entry is written before the base call, which disposes the children, so an owner comes
    // before its children in the journal.
    void Dispose() override {
        journal_.push_back("dispose " + name_);
        BaseComponent::Dispose();
    }

private:
    std::string name_;
    // Only a reference: the journal must outlive the probe, including a child that waits for
    // ReleaseDisposed after its owner is done with it.
    std::vector<std::string>& journal_;
};

struct PathCase {
    const char* path;
    const char* found; // name of the object found, or null
};

TEST_F(BaseComponentTest, GetChildWalksNamedChildrenAndAnswersNullForAnyGap) {
    // An empty path or an empty part, as in "a//c", matches no child. "a/b/c/d" fails because c is
    // a text and cannot hold children.
    const PathCase cases[] = {
        {"a", "a"},         {"a/b", "b"},  {"a/b/c", "c"},    {"a/x/c", nullptr},   {"x/b/c", nullptr},
        {"a/b/x", nullptr}, {"", nullptr}, {"a//c", nullptr}, {"a/b/c/d", nullptr},
    };
    BaseComponent wrapper(top.get());
    for (const PathCase& c : cases) {
        uikit::UiObject* fromStatic = BaseComponent::GetChild(top.get(), c.path);
        uikit::UiObject* fromMember = wrapper.GetChild(c.path);
        EXPECT_EQ(fromStatic, fromMember) << c.path;
        if (c.found == nullptr) {
            EXPECT_EQ(fromStatic, nullptr) << c.path;
        } else {
            ASSERT_NE(fromStatic, nullptr) << c.path;
            EXPECT_EQ(fromStatic->name(), c.found) << c.path;
        }
    }
    EXPECT_EQ(BaseComponent::GetChild(nullptr, "a"), nullptr);
    BaseComponent empty;
    EXPECT_EQ(empty.GetChild("a"), nullptr);
}

TEST_F(BaseComponentTest, VisibilityAndEnabledGoToTheObjectAndDefaultWithoutOne) {
    BaseComponent none;
    none.SetVisible(false);
    none.SetEnabled(false);
    // Without an object the setters do nothing, and the answer stays true even after
    // SetEnabled(false).
    EXPECT_TRUE(none.GetEnabled());

    BaseComponent wrapper(GetChildOf("a"));
    wrapper.SetVisible(false);
    wrapper.SetEnabled(false);
    EXPECT_FALSE(wrapper.obj->visible());
    EXPECT_FALSE(wrapper.GetEnabled());
    wrapper.SetEnabled(true);
    EXPECT_TRUE(wrapper.GetEnabled());
    EXPECT_EQ(wrapper.comp, wrapper.obj); // a component is also the container
    BaseComponent text(BaseComponent::GetChild(top.get(), "a/b/c"));
    EXPECT_NE(text.obj, nullptr);
    EXPECT_EQ(text.comp, nullptr); // a text is no container
}

TEST_F(BaseComponentTest, TimersFireOnTheirScheduleUntilCleared) {
    BaseComponent c;
    int loopBegin = 0, once = 0, loop = 0, frames = 0, withArg = 0;
    c.doLoopBegin(1.0f, [&] { ++loopBegin; });
    EXPECT_EQ(loopBegin, 1); // at once, before returning
    c.doOnce(0.5f, [&] { ++once; });
    uikit::TimerId loopId = c.doLoop(1.0f, [&] { ++loop; });
    c.doFrame([&] { ++frames; });
    c.doLoop(
        0.25f, [&](const std::any& arg) { withArg += std::any_cast<int>(arg); }, std::any(10));
    EXPECT_EQ(c.timeList.size(), 5u);

    uiFrames(2, 0.2f); // 0.4 s
    EXPECT_EQ(once, 0);
    // doFrame counts updates, not time: two frames of 0.2 s give two calls.
    EXPECT_EQ(frames, 2);
    uiFrames(1, 0.1f); // 0.5 s
    EXPECT_EQ(once, 1);
    EXPECT_EQ(c.timeList.size(), 4u); // the fired one-shot is forgotten
    uiFrames(5, 0.1f);                // 1.0 s
    EXPECT_EQ(loopBegin, 2);
    EXPECT_EQ(loop, 1);
    // The 0.25 s loop has come due four times in 1.0 s, and each call adds the bound argument: 4 *
    // 10 = 40.
    EXPECT_EQ(withArg, 40);

    c.clearTimer(loopId);
    c.clearTimer(loopId); // unknown now: nothing
    uiFrames(10, 0.1f);   // 2.0 s
    // One call at the start, one at 1.0 s and one at 2.0 s. The plain loop was cleared after its
    // first call and stays at 1.
    EXPECT_EQ(loopBegin, 3);
    EXPECT_EQ(loop, 1);
    EXPECT_EQ(once, 1);

    c.clearAllTime();
    EXPECT_TRUE(c.timeList.empty());
    // The timers must be gone from the toolkit's shared list as well as from the component's own.
    EXPECT_EQ(root().timers().count(), 0u);
    uiFrames(20, 0.1f);
    EXPECT_EQ(loopBegin, 3);
    // 2 + 1 + 5 + 10 = 18 frames ran before clearAllTime; the 20 after it add nothing.
    EXPECT_EQ(frames, 18);
}

TEST_F(BaseComponentTest, DisposeTakesSubscriptionsTimersChildrenAndObjectInThatOrder) {
    std::vector<std::string> journal;
    auto owner = std::make_unique<Probe>("owner", journal, top.get());
    // AddComp takes ownership of the new component and hands back the same pointer with its own
    // type. This child wraps an object inside the owner's tree, so both the child and the tree's
    // disposal reach that object.
    Probe* first = owner->AddComp(new Probe("first", journal, GetChildOf("a")));
    Probe* second = owner->AddComp(new Probe("second", journal));
    EXPECT_EQ(owner->comps, (std::vector<BaseComponent*>{first, second}));
    int ticks = 0, heard = 0;
    owner->doLoop(0.1f, [&] { ++ticks; });
    first->doLoop(0.1f, [&] { ++ticks; });
    owner->AddEventListener("EV", EventListener::Bind(owner.get(), "ev", [&](const std::any&) { ++heard; }));
    uikit::UiObjectPtr a = GetChildOf("a")->shared_from_this(); // outlives the tree for the check

    owner->Dispose();
    EXPECT_EQ(journal, (std::vector<std::string>{"dispose owner", "dispose first", "dispose second"}));
    EXPECT_TRUE(owner->hasDispose);
    EXPECT_TRUE(first->hasDispose);
    EXPECT_TRUE(owner->comps.empty());
    EXPECT_EQ(owner->obj, nullptr);
    EXPECT_EQ(owner->comp, nullptr);
    EXPECT_TRUE(top->isDisposed());
    EXPECT_TRUE(a->isDisposed());
    uiFrames(5, 0.1f);
    EventManager::GetInstance().DispatchEvent("EV");
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(heard, 0);
    // A disposed component starts no timer.
    EXPECT_EQ(owner->doOnce(0.1f, [&] { ++ticks; }), 0u);
    // On a live component doLoopBegin calls back at once. Here that first call must be left out
    // too, which is why ticks is checked again below.
    EXPECT_EQ(owner->doLoopBegin(0.1f, [&] { ++ticks; }), 0u);
    EXPECT_EQ(ticks, 0);

    // The children are deleted at the release, not inside Dispose (a handler may still run).
    EXPECT_EQ(BaseComponent::PendingReleaseCount(), 2u);
    journal.clear();
    BaseComponent::ReleaseDisposed();
    EXPECT_EQ(journal, (std::vector<std::string>{"delete first", "delete second"}));
}

TEST_F(BaseComponentTest, ATimerThatDisposesItsComponentStopsTheOthers) {
    BaseComponent c(top.get());
    int later = 0;
    // Both timers come due in the same update, and this one is added first so that it runs first.
    // Dispose then clears the timers while one of their callbacks is still running. The component
    // itself is a local and is not deleted by Dispose.
    c.doOnce(0.1f, [&] { c.Dispose(); });
    c.doLoop(0.1f, [&] { ++later; });
    uiFrames(3, 0.1f);
    EXPECT_TRUE(c.hasDispose);
    EXPECT_EQ(later, 0); // removed during the same update, before its turn
    // A doLoopBegin whose first call disposes leaves no timer behind.
    BaseComponent d;
    d.doLoopBegin(0.1f, [&] { d.Dispose(); });
    EXPECT_TRUE(d.timeList.empty());
    EXPECT_EQ(root().timers().count(), 0u);
}

TEST_F(BaseComponentTest, DeletingAnUndisposedComponentReleasesItsObjectAndTimers) {
    int ticks = 0;
    {
        // No Dispose call here: leaving the block runs the destructor, which has to do the
        // releasing by itself.
        BaseComponent c(top.get());
        c.doLoop(0.1f, [&] { ++ticks; });
    }
    EXPECT_TRUE(top->isDisposed());
    uiFrames(3, 0.1f);
    EXPECT_EQ(ticks, 0);
}

TEST_F(BaseComponentTest, ClearComponentsDisposesChildrenButKeepsTheOwnerUsable) {
    std::vector<std::string> journal;
    Probe owner("owner", journal, top.get());
    owner.AddComp(new Probe("x", journal));
    owner.ClearComponents();
    // As with Dispose, the child is only disposed at this point; its "delete x" entry comes with
    // the release at the end.
    EXPECT_EQ(journal, (std::vector<std::string>{"dispose x"}));
    EXPECT_TRUE(owner.comps.empty());
    EXPECT_FALSE(owner.hasDispose);
    EXPECT_FALSE(top->isDisposed());
    // AddComp takes its return type from its argument, so a bare nullptr has to be cast. A null
    // child is handed back and not added to comps.
    EXPECT_EQ(owner.AddComp(static_cast<BaseComponent*>(nullptr)), nullptr);
    EXPECT_TRUE(owner.comps.empty());
    BaseComponent::ReleaseDisposed(); // while the journal lives
    EXPECT_EQ(journal.back(), "delete x");
}

} // namespace
} // namespace Tankorb
