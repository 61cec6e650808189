// SingletonInterfaceExtend: the implementation class chosen by tag and platform, every
// manager's implementations present for both platforms, and null for unknown or mismatched
// classes.
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "game/sdk/ADBase.h"
#include "game/sdk/CoreBase.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"
#include "game/sdk/pc/ADPc.h"

#include <memory>

using Qs::Extend::SingletonInterfaceExtend;

namespace {

class SingletonInterfaceExtendTest : public testsupport::EngineFixture {
protected:
    // Makes a new object on every call, so a test that needs the same asker twice keeps the
    // reference. The object's name is what appears in the logged message.
    engine::Behaviour& asker() { return scene().createObject("Asker").addBehaviour<engine::Behaviour>(); }
};

TEST_F(SingletonInterfaceExtendTest, ThePlatformIsAndroidOnlyWithAJavaVm) {
    EXPECT_EQ(SingletonInterfaceExtend::PlatformSuffix(), "Pc");
    EXPECT_EQ(SingletonInterfaceExtend::FullName("AD"), "Qs.ADPc");
    // Installed between two questions: the suffix is worked out on each call and not remembered
    // from the first.
    testsupport::RecordingJavaBridge::Install();
    EXPECT_EQ(SingletonInterfaceExtend::FullName("Pay"), "Qs.PayAndroid");
}

TEST_F(SingletonInterfaceExtendTest, EveryManagerHasBothImplementations) {
    // Six tags on two platforms make twelve names, such as "Qs." + "AD" + "Pc". All are registered
    // whatever platform is running, so the desktop test can check the Android ones too.
    for (const char* tag : {"AD", "Core", "Pay", "Social", "Tj", "Tool"})
        for (const char* platform : {"Android", "Pc"}) {
            const std::string name = std::string("Qs.") + tag + platform;
            EXPECT_TRUE(SingletonInterfaceExtend::IsRegistered(name)) << name;
        }
}

TEST_F(SingletonInterfaceExtendTest, AssemblyCreateMakesTheClassOrNothing) {
    engine::Behaviour& single = asker();
    std::unique_ptr<Qs::ADBase> ad;
    SingletonInterfaceExtend::AssemblyCreate(single, "AD", ad);
    EXPECT_NE(dynamic_cast<Qs::ADPc*>(ad.get()), nullptr);

    // The pointer still holds the ADPc from the step above, so this also shows that a failed
    // creation does not leave the old implementation in use.
    SingletonInterfaceExtend::AssemblyCreate(single, "Missing", ad);
    EXPECT_EQ(ad, nullptr) << "an unknown class replaces what was there with null";
    EXPECT_TRUE(logged("no class Qs.MissingPc for Asker"));

    std::unique_ptr<Qs::CoreBase> core;
    // The name is found this time, but the type of the pointer passed in decides what is
    // acceptable, and a mismatch ends in null as well.
    SingletonInterfaceExtend::AssemblyCreate(single, "AD", core);
    EXPECT_EQ(core, nullptr) << "Qs.ADPc is no CoreBase";
}

TEST_F(SingletonInterfaceExtendTest, ARegisteredClassCanBeReplacedAndRemoved) {
    struct Fake : Qs::ADBase {};
    engine::Behaviour& single = asker();
    // The name must be the one FullName builds for the tag: "Fake" becomes "Qs.FakePc" on the
    // desktop. On another platform suffix this entry would not be found.
    SingletonInterfaceExtend::Register<Qs::ADBase>("Qs.FakePc", [] { return std::make_unique<Fake>(); });
    std::unique_ptr<Qs::ADBase> ad;
    SingletonInterfaceExtend::AssemblyCreate(single, "Fake", ad);
    EXPECT_NE(dynamic_cast<Fake*>(ad.get()), nullptr);
    // The registry is reached through static calls and not owned by the fixture, so the test takes
    // its local class out again.
    SingletonInterfaceExtend::Unregister("Qs.FakePc");
    EXPECT_FALSE(SingletonInterfaceExtend::IsRegistered("Qs.FakePc"));
}

} // namespace
