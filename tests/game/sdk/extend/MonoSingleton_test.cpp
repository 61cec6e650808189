// MonoSingleton: the manager made on a scene object named after its class and kept across scene
// loads, an existing manager found instead of a new one, "More than 1!", the platform
// implementation chosen by the tag, and a fresh manager after its object is destroyed.
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "engine/scene/SceneManager.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/CoreManager.h"
#include "game/sdk/android/ADAndroid.h"
#include "game/sdk/extend/MonoSingleton.h"
#include "game/sdk/pc/ADPc.h"
#include "game/sdk/pc/CorePc.h"

using Qs::ADManager;

namespace {

// A manager whose tag names no implementation.
class NopeManager : public Qs::Extend::MonoSingleton<NopeManager, Qs::ADBase> {
public:
    // Counts its runs, so a test can tell that set-up happened, and happened once, even though
    // there is no implementation to look at.
    void init() override { ++inits; }
    int inits = 0;
};

class MonoSingletonTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Gives the tests a second scene to load. Its single object "Ground" serves as proof that
        // the load really took place.
        writeFile("scenes/Other.json", R"({"objects": [{"name": "Ground"}]})");
    }
};

TEST_F(MonoSingletonTest, TheManagerIsMadeOnAnObjectNamedAfterItsClassAndKeptAcrossLoads) {
    ADManager* manager = ADManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "ADManager");
    EXPECT_TRUE(logged("Instance Name: ADManager"));
    EXPECT_EQ(manager->Tag(), "AD");
    EXPECT_NE(dynamic_cast<Qs::ADPc*>(manager->Interface()), nullptr) << "the desktop implementation";
    EXPECT_EQ(ADManager::Instance(), manager);
    // Comparing pointers would not reveal a spare manager left in the scene, so the behaviours are
    // counted as well.
    EXPECT_EQ(scene().findBehaviours<ADManager>(true).size(), 1u);

    ASSERT_TRUE(engine().scenes().loadScene("Other").ok);
    // Without this check the manager could seem to survive simply because the old scene was still
    // there.
    ASSERT_NE(scene().findByName("Ground"), nullptr);
    EXPECT_EQ(ADManager::Instance(), manager) << "the same manager after a scene load";
    EXPECT_NE(scene().findByName("ADManager"), nullptr);
}

TEST_F(MonoSingletonTest, EachManagerHasItsOwnObjectAndTag) {
    Qs::CoreManager* core = Qs::CoreManager::Instance();
    ADManager* ad = ADManager::Instance();
    EXPECT_EQ(core->gameObject().name(), "CoreManager");
    EXPECT_EQ(core->Tag(), "Core");
    EXPECT_NE(dynamic_cast<Qs::CorePc*>(core->Interface()), nullptr);
    EXPECT_NE(&core->gameObject(), &ad->gameObject());
}

TEST_F(MonoSingletonTest, WithAJavaVmTheAndroidImplementationIsMade) {
    // The bridge has to be in place before the first Instance() of the test, because the
    // implementation is chosen while the manager is being set up.
    testsupport::RecordingJavaBridge::Install();
    EXPECT_NE(dynamic_cast<Qs::ADAndroid*>(ADManager::Instance()->Interface()), nullptr);
}

TEST_F(MonoSingletonTest, AnExistingManagerIsFoundAndSetUp) {
    auto& placed = scene().createObject("SdkRoot").addBehaviour<ADManager>();
    ADManager* manager = ADManager::Instance();
    EXPECT_EQ(manager, &placed);
    // This line is logged when a manager is made, so its absence shows that the placed one was
    // taken. The tag and implementation below show that a found manager is set up just like a new
    // one.
    EXPECT_FALSE(logged("Instance Name:"));
    EXPECT_EQ(manager->Tag(), "AD");
    EXPECT_NE(manager->Interface(), nullptr);
    EXPECT_EQ(scene().findByName("ADManager"), nullptr) << "no second object";
}

TEST_F(MonoSingletonTest, AnObjectWithTheNameGetsTheManager) {
    engine::GameObject& object = scene().createObject("ADManager");
    ADManager* manager = ADManager::Instance();
    EXPECT_EQ(&manager->gameObject(), &object);
    // The manager was added to the object that already bore its name; a second object would make
    // the count 2.
    EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(MonoSingletonTest, TwoManagersAreAnErrorAndTheFirstIsUsedWithoutSetUp) {
    auto& first = scene().createObject("a").addBehaviour<ADManager>();
    (void)scene().createObject("b").addBehaviour<ADManager>();
    // With two candidates Instance() still returns one, so callers get no null, but the set-up is
    // skipped: the tag stays empty and there is no implementation. Calls such as IsAdReady must
    // therefore cope with a null Interface().
    ADManager* manager = ADManager::Instance();
    EXPECT_TRUE(logged("More than 1!"));
    EXPECT_EQ(manager, &first);
    EXPECT_EQ(manager->Interface(), nullptr);
    EXPECT_EQ(manager->Tag(), "");
    EXPECT_FALSE(manager->IsAdReady("dj_mfzs")) << "answers like a stub";
}

TEST_F(MonoSingletonTest, AnUnknownTagGivesNoImplementationButStillInitialises) {
    NopeManager* manager = NopeManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The tag is the class name without "Manager", and the implementation's name is built from it:
    // NopeManager gives "Nope", which becomes "Qs.NopePc" on the desktop.
    EXPECT_EQ(manager->Tag(), "Nope");
    EXPECT_EQ(manager->Interface(), nullptr);
    // A missing implementation does not stop the set-up; init() runs regardless.
    EXPECT_EQ(manager->inits, 1);
    EXPECT_TRUE(logged("no class Qs.NopePc for NopeManager"));
    (void)NopeManager::Instance();
    EXPECT_EQ(manager->inits, 1) << "set up once";
}

TEST_F(MonoSingletonTest, ADestroyedManagerIsMadeAgain) {
    ADManager* first = ADManager::Instance();
    // The pending callback marks the first manager. Comparing addresses would prove nothing, since
    // the new manager may be given the memory of the old one.
    first->AddCallBackFun("dj_mfzs", [](bool) {});
    scene().destroyImmediate(first->gameObject());
    runFrames(1);
    ADManager* second = ADManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->HasPendingCallback("dj_mfzs")) << "a new manager, without the old one's callbacks";
    EXPECT_EQ(scene().findBehaviours<ADManager>(true).size(), 1u);
}

TEST_F(MonoSingletonTest, TheResetForgetsTheManager) {
    ADManager* first = ADManager::Instance();
    first->AddCallBackFun("dj_mfzs", [](bool) {});
    // The object has to go as well as the static state: a manager still in the scene would be
    // found again by Instance() and bring its callback along.
    scene().destroyImmediate(first->gameObject());
    // No frame runs here, unlike in the test above, so it is the reset that stands between the
    // destroyed manager and the next Instance().
    engine::StaticState::resetAll();
    EXPECT_FALSE(ADManager::Instance()->HasPendingCallback("dj_mfzs"));
}

} // namespace
