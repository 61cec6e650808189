// GameObject: the tree (paths, reparenting with and without keeping the world placement,
// refused cycles), the active hierarchy, behaviour lookups and layers.
#include "support/EngineFixture.h"
#include "support/RecordingBehaviour.h"

#include "engine/scene/Layers.h"

#include <glm/gtc/epsilon.hpp>
#include <gmock/gmock.h>

using engine::GameObject;
using testing::ElementsAre;
using testsupport::RecordingBehaviour;

namespace {

class GameObjectTest : public testsupport::EngineFixture {
protected:
    std::vector<std::string> journal;
};

// Compares each component with an absolute tolerance of 0.0001, since positions that went through
// a quarter turn and a scale in float rarely come out exact.
void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// Adds nothing to the base class. It gives the lookups a second type to tell apart from
// RecordingBehaviour.
struct Marker : engine::Behaviour {};

TEST_F(GameObjectTest, SetParentKeepsWorldOrLocalPlacement) {
    GameObject& parent = scene().createObject("P");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});

    GameObject& kept = scene().createObject("kept");
    kept.transform().setLocalPosition({1, 2, 3});
    // Keeping the world placement means solving for new local values: under a parent scaled by 2,
    // a world scale of 1 needs a local scale of 0.5.
    kept.setParent(&parent, true);
    expectNear(kept.transform().position(), {1, 2, 3}, "world position kept");
    expectNear(kept.transform().lossyScale(), {1, 1, 1}, "world scale kept");
    expectNear(kept.transform().localScale(), {0.5f, 0.5f, 0.5f}, "local scale compensates");

    GameObject& local = scene().createObject("local");
    local.transform().setLocalPosition({0, 0, 1});
    local.setParent(&parent, false);
    expectNear(local.transform().localPosition(), {0, 0, 1}, "local kept");
    // Parent turned +90 about Y maps local +Z to world +X, scaled by 2, then moved by 10.
    expectNear(local.transform().position(), {12, 0, 0}, "world derived");

    // Leaving the parent again undoes that: the world position has to survive the round trip, and
    // the parent's list is left with the other child alone.
    kept.setParent(nullptr, true);
    expectNear(kept.transform().position(), {1, 2, 3}, "back at the root");
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_THAT(parent.children(), ElementsAre(&local));
}

TEST_F(GameObjectTest, AParentInsideTheOwnSubtreeIsRefused) {
    GameObject& a = scene().createObject("a");
    GameObject& b = scene().createObject("b", &a);
    GameObject& c = scene().createObject("c", &b);
    // c is a grandchild of a, and the next call tries a itself. Accepting either would close the
    // parent chain into a loop with no root, so both are refused and the tree stays as it was.
    a.setParent(&c);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.path(), "a/b/c");
    EXPECT_TRUE(logged("cannot be placed inside its own subtree"));
}

TEST_F(GameObjectTest, ActiveInHierarchyFollowsTheParents) {
    GameObject& a = scene().createObject("a");
    GameObject& b = scene().createObject("b", &a);
    auto& rb = b.addBehaviour<RecordingBehaviour>(&journal);
    rb.recordFrameHooks = false;
    // Drops the awake and onEnable that adding the behaviour caused, so that only the changes
    // below are compared.
    journal.clear();

    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_TRUE(b.activeSelf());
    b.setActive(false);
    a.setActive(true);
    EXPECT_FALSE(b.activeInHierarchy()) << "its own flag still holds it";
    b.setActive(true);
    // Four flag changes give just two hooks. b is already off through its parent when its own flag
    // goes off, and it stays off when the parent returns, so hooks follow changes of the effective
    // state and not of the flags.
    EXPECT_THAT(journal, ElementsAre("b:onDisable", "b:onEnable"));

    // Moving under an inactive parent deactivates.
    GameObject& off = scene().createObject("off");
    off.setActive(false);
    // b's own flag is still on here, so the onDisable comes from the move alone, and it comes at
    // once, without a frame being run.
    b.setParent(&off);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(journal.back(), "b:onDisable");
}

TEST_F(GameObjectTest, BehaviourLookupsByType) {
    GameObject& root = scene().createObject("root");
    GameObject& child = scene().createObject("child", &root);
    GameObject& hidden = scene().createObject("hidden", &root);
    hidden.setActive(false);
    // Two of the same type on one object: the single lookup must return the one added first, and
    // the list must keep the order of adding.
    auto& r1 = root.addBehaviour<RecordingBehaviour>(&journal);
    auto& r2 = root.addBehaviour<RecordingBehaviour>(&journal);
    auto& mChild = child.addBehaviour<Marker>();
    auto& mHidden = hidden.addBehaviour<Marker>();

    EXPECT_EQ(root.getBehaviour<RecordingBehaviour>(), &r1);
    EXPECT_THAT(root.getBehaviours<RecordingBehaviour>(), ElementsAre(&r1, &r2));
    // The plain lookup stays on the object itself, although a child has a Marker.
    EXPECT_EQ(root.getBehaviour<Marker>(), nullptr);
    EXPECT_EQ(root.getBehaviourInChildren<Marker>(), &mChild);
    // Inactive children are left out unless the argument asks for them, so mHidden appears only in
    // the next check.
    EXPECT_THAT(root.getBehavioursInChildren<Marker>(), ElementsAre(&mChild));
    EXPECT_THAT(root.getBehavioursInChildren<Marker>(true), ElementsAre(&mChild, &mHidden));
    EXPECT_EQ(root.getBehaviour<engine::Behaviour>(), &r1) << "found through a base type";
}

TEST_F(GameObjectTest, LayersByNameAndNumber) {
    struct Case {
        const char* name;
        int layer;
    };
    // Known names give their number, and a name that no layer carries gives -1 rather than falling
    // back to layer 0, which is a real layer.
    const Case cases[] = {{"Default", 0},      {"UI", 5},    {"Floor", 8},
                          {"ShadowCaster", 9}, {"Nope", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::Layers::nameToLayer(c.name), c.layer) << c.name;

    // The names are static and shared by the whole process. The reset below brings back the
    // built-in ones, so this name can't reach other tests.
    engine::Layers::setName(12, "Goals");
    EXPECT_EQ(engine::Layers::nameToLayer("Goals"), 12);
    EXPECT_EQ(engine::Layers::layerToName(12), "Goals");
    EXPECT_EQ(engine::Layers::mask(12), 1u << 12);
    // Layers end at 31. Shifting a 32-bit value by 32 is undefined in C++, so a number out of
    // range has to be caught before the shift and gives an empty mask.
    EXPECT_EQ(engine::Layers::mask(32), 0u);
    engine::Layers::reset();
    EXPECT_EQ(engine::Layers::nameToLayer("Goals"), -1);

    GameObject& o = scene().createObject("o");
    o.setLayer(engine::Layers::nameToLayer("Floor"));
    EXPECT_EQ(o.layer(), 8);
}

TEST_F(GameObjectTest, FindChildSkipsObjectsBeingDestroyed) {
    GameObject& win = scene().createObject("win");
    GameObject& old = scene().createObject("btn", &win);
    GameObject& fresh = scene().createObject("btn", &win);
    // The destruction is deferred, so until the frame ends the parent still holds two children
    // called "btn", the dying one first. Both lookups have to pass over it and reach the new one.
    scene().destroy(old);
    EXPECT_EQ(win.findChild("btn"), &fresh);
    EXPECT_EQ(win.find("btn"), &fresh);
    runFrames(1);
    EXPECT_THAT(win.children(), ElementsAre(&fresh));
}

} // namespace
