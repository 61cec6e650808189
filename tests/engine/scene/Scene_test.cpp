// Scene: hook order, start once, destruction (deferred, immediate, inside hooks, parents),
// finds by name/path/tag, behaviour queries, handles, messages and focus.
#include "support/EngineFixture.h"
#include "support/RecordingBehaviour.h"

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>
#include <stdexcept>

using engine::GameObject;
using testing::ElementsAre;
using testsupport::RecordingBehaviour;

namespace {

class SceneTest : public testsupport::EngineFixture {
protected:
    std::vector<std::string> journal;

    // With frameHooks off, per-frame hooks such as update stay out of the journal but can still be
    // read with count(). That keeps the expected lists short in tests that run frames and look at
    // lifecycle hooks.
    RecordingBehaviour& recorder(GameObject& o, bool frameHooks = true) {
        auto& r = o.addBehaviour<RecordingBehaviour>(&journal);
        r.recordFrameHooks = frameHooks;
        return r;
    }
};

// Counts before it throws, so the counter shows that the hook was called although it never returns
// normally.
class Thrower : public engine::Behaviour {
public:
    int updates = 0;
    void update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(SceneTest, HooksOfOneFrameRunInTheDocumentedOrder) {
    GameObject& a = scene().createObject("A");
    recorder(a);
    GameObject& b = scene().createObject("B");
    recorder(b);
    // Adding to an active object wakes and enables at once.
    EXPECT_THAT(journal, ElementsAre("A:awake", "A:onEnable", "B:awake", "B:onEnable"));
    journal.clear();

    // A 1/60 s frame is short of a 0.02 s step: no fixedUpdate in the first frame.
    runFrames(1);
    EXPECT_THAT(journal,
                ElementsAre("A:start", "B:start", "A:update", "B:update", "A:lateUpdate", "B:lateUpdate"));
    journal.clear();

    // The second frame brings the accumulator to 2/60 > 0.02: one fixed step before update.
    runFrames(1);
    // Each phase visits both objects before the next phase begins, in the order of creation. The
    // starts are missing because they were used up in the first frame.
    EXPECT_THAT(journal, ElementsAre("A:fixedUpdate", "B:fixedUpdate", "A:update", "B:update", "A:lateUpdate",
                                     "B:lateUpdate"));
}

// Behaviours that override some of the per-frame hooks, directly or through a parent class:
// every override keeps being called while the walks pass over the hooks left to the base class.
struct CountsFixed : engine::Behaviour {
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
};
struct CountsUpdate : engine::Behaviour {
    int updates = 0;
    void update() override { ++updates; }
};
struct CountsLate : engine::Behaviour {
    int late = 0;
    void lateUpdate() override { ++late; }
};
// Overrides only lateUpdate itself and gets its update from the parent class. Looking for
// overrides in the class alone would miss that one.
struct InheritsUpdate : CountsUpdate {
    int late = 0;
    void lateUpdate() override { ++late; }
};

TEST_F(SceneTest, EveryOverriddenFrameHookKeepsBeingCalledFrameAfterFrame) {
    GameObject& o = scene().createObject("o");
    auto& fixedOnly = o.addBehaviour<CountsFixed>();
    auto& updateOnly = o.addBehaviour<CountsUpdate>();
    auto& lateOnly = o.addBehaviour<CountsLate>();
    auto& inherited = o.addBehaviour<InheritsUpdate>();
    auto& plain = o.addBehaviour<engine::Behaviour>();
    (void)plain;
    runFrames(30); // 0.5 s: 25 fixed steps
    EXPECT_EQ(fixedOnly.fixed, 25);
    EXPECT_EQ(lateOnly.late, 30);
    EXPECT_EQ(updateOnly.updates, 30);
    EXPECT_EQ(inherited.updates, 30);
    EXPECT_EQ(inherited.late, 30);
    // Disabled and enabled again, they go on.
    inherited.setEnabled(false);
    // Disabled for these six frames and enabled for the next six: inherited goes from 30 to 36,
    // while updateOnly, never disabled, reaches 42. The 42 frames make 0.7 s, hence 35 fixed steps
    // in all.
    runFrames(6);
    inherited.setEnabled(true);
    runFrames(6);
    EXPECT_EQ(inherited.updates, 36);
    EXPECT_EQ(inherited.late, 36);
    EXPECT_EQ(updateOnly.updates, 42);
    EXPECT_EQ(fixedOnly.fixed, 35);
}

TEST_F(SceneTest, StartRunsOnceAndOnlyWhenEnabledAndActive) {
    GameObject& o = scene().createObject("O");
    auto& r = recorder(o, false);
    // Adding the behaviour already called awake and onEnable. Disabling it before a frame runs
    // leaves its start pending, and it stays so for the three frames that follow.
    r.setEnabled(false);
    runFrames(3);
    EXPECT_EQ(r.count("start"), 0);
    EXPECT_EQ(r.count("update"), 0);

    r.setEnabled(true);
    runFrames(3);
    o.setActive(false);
    runFrames(2);
    o.setActive(true);
    runFrames(2);
    EXPECT_EQ(r.count("awake"), 1);
    EXPECT_EQ(r.count("start"), 1);
    // Three frames after it was enabled and two after the object was activated again. The frames
    // spent disabled or inactive add nothing.
    EXPECT_EQ(r.count("update"), 5);
    // Enabled at creation, re-enabled, re-activated; disabled twice in between.
    EXPECT_EQ(r.count("onEnable"), 3);
    EXPECT_EQ(r.count("onDisable"), 2);
}

TEST_F(SceneTest, AnInactiveObjectWakesWhenFirstActivated) {
    GameObject& parent = scene().createObject("P");
    // Made inactive before the child has a behaviour, so adding one doesn't wake it, although the
    // child's own flag is on.
    parent.setActive(false);
    GameObject& child = scene().createObject("C", &parent);
    auto& r = recorder(child, false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    runFrames(2);
    EXPECT_TRUE(journal.empty());
    // Waking happens inside this call, before it returns, and awake comes ahead of onEnable. The
    // start still waits for the next frame.
    parent.setActive(true);
    EXPECT_THAT(journal, ElementsAre("C:awake", "C:onEnable"));
    runFrames(1);
    EXPECT_EQ(r.count("start"), 1);
}

TEST_F(SceneTest, DeferredDestroyEndsHooksAtOnceAndFinishesAtTheEndOfTheFrame) {
    GameObject& a = scene().createObject("A");
    auto& ra = recorder(a, false);
    GameObject& b = scene().createObject("B");
    auto& rb = recorder(b, false);
    // The handle becomes empty once the object is gone, so it can be tested later when the
    // reference a can't.
    auto handle = a.handle();
    // A destroys itself in its update: B still updates this frame, A gets no late update.
    ra.onHook = [&](RecordingBehaviour& self, std::string_view hook) {
        if (hook == "update") {
            self.scene().destroy(self.gameObject());
            EXPECT_TRUE(handle) << "deferred: the object still exists until the end of the frame";
        }
    };
    runFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(rb.count("update"), 1);
    EXPECT_EQ(rb.count("lateUpdate"), 1);
    EXPECT_EQ(scene().find("A"), nullptr);
    // A's onDisable and onDestroy each appear once, after both starts. B adds nothing more, since
    // its updates are kept out of the journal.
    EXPECT_THAT(journal, ElementsAre("A:awake", "A:onEnable", "B:awake", "B:onEnable", "A:start", "B:start",
                                     "A:onDisable", "A:onDestroy"));
    runFrames(2);
    // B's one update from the first frame and these two. Losing A doesn't disturb the frames that
    // follow.
    EXPECT_EQ(rb.count("update"), 3);
}

TEST_F(SceneTest, DestroyInsideAHookSkipsLaterHooksOfTheVictimInTheSameWalk) {
    GameObject& a = scene().createObject("A");
    auto& ra = recorder(a, false);
    GameObject& b = scene().createObject("B");
    auto& rb = recorder(b, false);
    auto bRef = engine::BehaviourRef<RecordingBehaviour>(&rb);
    bool done = false;
    // A was created first, so its update runs just before B's in the same walk, and B is the next
    // one the walk would reach.
    ra.onHook = [&](RecordingBehaviour&, std::string_view hook) {
        // Once: b's memory is released at the end of this frame.
        if (hook == "update" && !done) {
            done = true;
            scene().destroyImmediate(b);
        }
    };
    runFrames(1);
    EXPECT_EQ(ra.count("update"), 1);
    // The reference is used because rb points at an object that is already destroyed here, and
    // after the frame its memory is gone.
    EXPECT_FALSE(bRef) << "immediate destruction nulls handles at once";
    // B had started (start pass precedes updates) but never updated.
    EXPECT_THAT(journal, testing::Contains("B:onDestroy"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B:onDestroy"), 1);
    runFrames(1);
    // A lives on alone. Its later updates skip the destruction because done stays set.
    EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(SceneTest, DestroyingAParentDestroysItsSubtreeOnce) {
    GameObject& p = scene().createObject("P");
    GameObject& c = scene().createObject("C", &p);
    GameObject& g = scene().createObject("G", &c);
    recorder(p, false);
    recorder(c, false);
    recorder(g, false);
    auto gh = g.handle();
    journal.clear();
    scene().destroy(p);
    scene().destroy(c); // already covered by the parent: ignored
    // The mark reaches the grandchild inside destroy, before any frame runs, so code that looks at
    // it in the meantime already sees it as gone.
    EXPECT_TRUE(g.isDestroyed());
    runFrames(1);
    EXPECT_FALSE(gh);
    // Parents go before their children, and each object finishes its onDisable and onDestroy
    // before the next begins. No line appears twice, so the second destroy had no effect.
    EXPECT_THAT(journal, ElementsAre("P:onDisable", "P:onDestroy", "C:onDisable", "C:onDestroy",
                                     "G:onDisable", "G:onDestroy"));
    EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(SceneTest, DestroyImmediateOfAParentDuringAFrame) {
    GameObject& p = scene().createObject("P");
    GameObject& c = scene().createObject("C", &p);
    auto& rc = recorder(c, false);
    GameObject& killer = scene().createObject("K");
    auto& rk = recorder(killer, false);
    auto ph = p.handle();
    rk.onHook = [&](RecordingBehaviour&, std::string_view hook) {
        // The handle is empty after the first time, so the second fixed step finds nothing to
        // destroy instead of using a dead object.
        if (hook == "fixedUpdate" && ph)
            scene().destroyImmediate(*ph);
    };
    auto ch = c.handle();
    runFrames(3);
    EXPECT_FALSE(ch);
    // Three frames make 0.05 s, which holds two steps of 0.02 s: one in frame 2, at 0.033 s, and
    // one in frame 3.
    EXPECT_EQ(rk.count("fixedUpdate"), 2);
    // C updated only in the first frame, before the first fixed step of frame 2 destroyed it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C:onDestroy"), 1);
    EXPECT_EQ(scene().objectCount(), 1u);
    (void)rc;
}

TEST_F(SceneTest, DestroyingABehaviourAloneKeepsItsObject) {
    GameObject& o = scene().createObject("O");
    auto& r1 = recorder(o, false);
    auto& r2 = o.addBehaviour<RecordingBehaviour>(&journal, "second");
    // Takes one behaviour and leaves the object. The lookup below runs before any frame, so it has
    // to pass over r1 although r1 is still attached and comes first.
    scene().destroy(r1);
    EXPECT_EQ(o.getBehaviour<RecordingBehaviour>(), &r2)
        << "a behaviour waiting for destruction is not found";
    runFrames(1);
    EXPECT_EQ(o.getBehaviours<RecordingBehaviour>().size(), 1u);
    EXPECT_EQ(r2.count("update"), 1);
    EXPECT_THAT(journal, testing::Contains("O:onDestroy"));
}

TEST_F(SceneTest, ABehaviourAddedToADestroyedObjectIsNeverCalled) {
    GameObject& o = scene().createObject("O");
    scene().destroyImmediate(o);
    // The object is marked destroyed, but its memory lasts until the end of the next frame, so the
    // reference still works. The call returns a reference and can't return nothing, so it gives
    // back a behaviour that is never woken.
    auto& late = o.addBehaviour<RecordingBehaviour>(&journal);
    (void)late;
    runFrames(2); // the object's memory (and the behaviour with it) goes in the first frame
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(scene().findBehaviours<RecordingBehaviour>(true).empty());
    EXPECT_TRUE(logged("addBehaviour: \"O\" is destroyed"));
}

TEST_F(SceneTest, OnDestroyIsNotCalledForABehaviourThatNeverWoke) {
    GameObject& o = scene().createObject("O");
    // Must come before the behaviour is added: on an active object awake would run at once, and
    // onDestroy would then be due.
    o.setActive(false);
    recorder(o);
    scene().destroyImmediate(o);
    // Neither onDisable nor onDestroy appears, because they pair with an onEnable and an awake
    // that never happened.
    EXPECT_TRUE(journal.empty());
}

TEST_F(SceneTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject& spawner = scene().createObject("S");
    auto& rs = recorder(spawner, false);
    RecordingBehaviour* spawned = nullptr;
    rs.onHook = [&](RecordingBehaviour&, std::string_view hook) {
        // The pointer also works as the guard: once it is set, later updates spawn nothing more.
        if (hook == "update" && !spawned)
            spawned = &scene().createObject("N").addBehaviour<RecordingBehaviour>(&journal);
    };
    runFrames(1);
    ASSERT_NE(spawned, nullptr);
    // Waking happens at once, even in the middle of a walk. The start pass of this frame is
    // already over, though, and without a start there is no update or late update, so all of them
    // wait for the next frame.
    EXPECT_EQ(spawned->count("awake"), 1);
    EXPECT_EQ(spawned->count("start"), 0);
    EXPECT_EQ(spawned->count("update"), 0);
    EXPECT_EQ(spawned->count("lateUpdate"), 0);
    runFrames(1);
    EXPECT_EQ(spawned->count("start"), 1);
    EXPECT_EQ(spawned->count("update"), 1);
}

TEST_F(SceneTest, AnExceptionInAHookIsLoggedWithTheObjectAndTheFrameGoesOn) {
    GameObject& bad = scene().createObject("BadOne");
    auto& t = bad.addBehaviour<Thrower>();
    GameObject& good = scene().createObject("Good");
    auto& r = recorder(good, false);
    // The throwing object comes first in the walk, so an exception that ended the walk would cost
    // Good its updates. The bad behaviour isn't switched off either: it is called again in the
    // second frame.
    runFrames(2);
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(r.count("update"), 2);
    EXPECT_EQ(r.count("lateUpdate"), 2);
    EXPECT_TRUE(logged("Exception in update of \"BadOne\": boom"));
}

TEST_F(SceneTest, FindsByNamePathAndTagSeeOnlyLiveActiveObjects) {
    GameObject& win = scene().createObject("win");
    GameObject& btn = scene().createObject("btnClose", &win);
    GameObject& hidden = scene().createObject("hidden", &win);
    hidden.setActive(false);
    GameObject& goal1 = scene().createObject("g1");
    goal1.setTag("kwib_goal");
    GameObject& goal2 = scene().createObject("g2", &win);
    goal2.setTag("kwib_goal");
    GameObject& doomed = scene().createObject("btnClose");
    scene().destroy(doomed);

    struct Case {
        const char* query;
        GameObject* expected;
    };
    // A bare name matches at any depth, while a path must match from a root downwards, so
    // "btnClose/win" finds nothing. A leading slash makes no difference for a root path. Hidden
    // objects aren't found either way.
    const Case cases[] = {
        {"win", &win},
        {"btnClose", &btn},
        {"win/btnClose", &btn},
        {"/win/btnClose", &btn},
        {"win/hidden", nullptr},
        {"hidden", nullptr},
        {"win/nothing", nullptr},
        {"nothing", nullptr},
        {"btnClose/win", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene().find(c.query), c.expected) << c.query;

    // The second argument lets inactive objects in, which the plain finds above leave out.
    EXPECT_EQ(scene().findByName("hidden", true), &hidden);
    EXPECT_EQ(win.find("btnClose"), &btn);
    EXPECT_EQ(win.find("hidden"), &hidden) << "relative finds include inactive children";
    EXPECT_EQ(scene().findWithTag("kwib_goal"), &goal1);
    // The order is that of creation and not of the tree: g2 sits under win, which is older than
    // g1, so a walk down the tree would have met g2 first.
    EXPECT_THAT(scene().findAllWithTag("kwib_goal"), ElementsAre(&goal1, &goal2));
    goal1.setActive(false);
    EXPECT_EQ(scene().findWithTag("kwib_goal"), &goal2);
}

TEST_F(SceneTest, FindBehavioursCoversLiveObjectsOfAType) {
    GameObject& a = scene().createObject("A");
    auto& ra = recorder(a, false);
    GameObject& b = scene().createObject("B");
    auto& rb = recorder(b, false);
    GameObject& c = scene().createObject("C");
    auto& rc = recorder(c, false);
    c.setActive(false);
    // A different type on the same object must not show up in the lists below. It is also the only
    // Thrower, so destroying a has to leave none to find.
    a.addBehaviour<Thrower>();
    EXPECT_THAT(scene().findBehaviours<RecordingBehaviour>(), ElementsAre(&ra, &rb));
    EXPECT_THAT(scene().findBehaviours<RecordingBehaviour>(true), ElementsAre(&ra, &rb, &rc));
    // No frame runs after this, so being marked for destruction is enough to drop out of the
    // results.
    scene().destroy(a);
    EXPECT_THAT(scene().findBehaviours<RecordingBehaviour>(), ElementsAre(&rb));
    EXPECT_EQ(scene().findBehaviour<Thrower>(), nullptr);
}

TEST_F(SceneTest, MessagesAreDeliveredAtTheStartOfTheNextFrameToTheFirstLiveObject) {
    // Has the same name and was created first, but is inactive, so delivery has to go past it to
    // the second one.
    GameObject& inactive = scene().createObject("ADManager");
    recorder(inactive, false);
    inactive.setActive(false);
    GameObject& target = scene().createObject("ADManager");
    auto& r = recorder(target, false);
    GameObject& other = scene().createObject("Other");
    auto& sender = recorder(other, false);
    journal.clear();
    sender.onHook = [&](RecordingBehaviour&, std::string_view hook) {
        // The count already includes the update being run, so this sends once, in the sender's
        // first update.
        if (hook == "update" && sender.count("update") == 1)
            engine().sendMessage("ADManager", "VideoCallBack", "ad#true");
    };
    runFrames(1);
    EXPECT_EQ(r.count("message:VideoCallBack:ad#true"), 0) << "never within the frame that sent it";
    journal.clear();
    runFrames(1);
    // Delivered before any fixed step or update of that frame.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "ADManager:message:VideoCallBack:ad#true");
    EXPECT_EQ(r.count("message:VideoCallBack:ad#true"), 1);

    // Nobody has this name, so the message is dropped. The log line gives the target and the
    // method but leaves out the argument, which may be private.
    engine().sendMessage("Nobody", "Call", "secret-token");
    runFrames(1);
    EXPECT_TRUE(logged("no active object \"Nobody\" for Call"));
    EXPECT_FALSE(logged("secret-token")) << "message arguments are not logged";
}

TEST_F(SceneTest, FocusChangesReachEveryActiveBehaviour) {
    GameObject& o = scene().createObject("O");
    auto& r = recorder(o, false);
    GameObject& off = scene().createObject("Off");
    auto& roff = recorder(off, false);
    off.setActive(false);
    // All three come before a single frame. Both changes must be delivered, in order: if only the
    // latest state were kept, the loss of focus would go unnoticed.
    engine().input().injectFocus(false);
    engine().input().injectFocus(true);
    engine().input().injectFocus(true); // no change: not delivered
    runFrames(1);
    EXPECT_THAT(r.focusEvents, ElementsAre(false, true));
    EXPECT_TRUE(roff.focusEvents.empty());
}

TEST_F(SceneTest, HandlesOutliveTheirTargets) {
    GameObject& o = scene().createObject("O");
    auto& r = recorder(o, false);
    engine::ObjectHandle<GameObject> oh = o.handle();
    engine::BehaviourRef<RecordingBehaviour> rh(&r);
    // A reference to a derived type converts to one to its base and follows the same target, so it
    // empties together with the first.
    engine::BehaviourRef<engine::Behaviour> base = rh;
    EXPECT_EQ(oh.get(), &o);
    EXPECT_EQ(base.get(), &r);
    EXPECT_FALSE(engine::ObjectHandle<GameObject>());
    scene().destroyImmediate(o);
    // Empty as soon as the call returns, while the memory is still there. A handle that went by
    // the memory would stay set until the next frame.
    EXPECT_EQ(oh.get(), nullptr);
    EXPECT_EQ(rh.get(), nullptr);
    EXPECT_EQ(base.get(), nullptr);
    runFrames(1); // memory released here; the handles stay safe
    EXPECT_FALSE(oh);
}

// A single-instance behaviour: a second one destroys its own object at once in awake.
struct Single : engine::Behaviour {
    // Shared by all instances and kept from test to test, so a test has to set it to 0 before it
    // starts.
    static inline int live = 0;
    // Tells the accepted instance from a refused one. Without it, an onDestroy of the refused one
    // would take live from 1 to 0 while the first still exists.
    bool counted = false;
    void awake() override {
        if (live > 0) {
            // Destroys the object that is being woken, so awake returns right after it and leaves
            // live alone.
            scene().destroyImmediate(gameObject());
            return;
        }
        counted = true;
        ++live;
    }
    void onDestroy() override { live -= counted ? 1 : 0; }
};

TEST_F(SceneTest, AwakeMayDestroyItsOwnObjectAtOnce) {
    Single::live = 0;
    scene().createObject("First").addBehaviour<Single>();
    GameObject& second = scene().createObject("Second");
    second.addBehaviour<Single>();
    // Still readable, because the memory goes only at the end of the next frame. addBehaviour also
    // came back normally, although its object was destroyed during the call.
    EXPECT_TRUE(second.isDestroyed());
    EXPECT_EQ(Single::live, 1);
    runFrames(1);
    EXPECT_EQ(scene().objectCount(), 1u);
    EXPECT_EQ(scene().findBehaviours<Single>().size(), 1u);
}

} // namespace
