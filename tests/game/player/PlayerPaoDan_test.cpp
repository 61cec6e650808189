// PlayerPaoDan: a fresh player's kinds, reading saved values, the grant's range rule, the unlock
// conditions and the once-only tip, unlocking (with the tandem lab task and the price), the
// states the tanks window shows, the shell kind a battle takes, the stored keys, and a restart
// through a save file.
#include "game/player/PlayerPaoDan.h"

#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "support/EngineFixture.h"
#include "support/SaveFileRestart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Kind k > 1 needs (k-1)*100 diamonds, 2(k-1) finished chapters and tank k. A lab book with the
// tandem task.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 20}],
  "ammos": [
    {"id": 1, "unlock_need_diamond": 0, "unlock_need_chapter": 0, "unlock_need_tankLevel": 0},
    {"id": 2, "unlock_need_diamond": 100, "unlock_need_chapter": 2, "unlock_need_tankLevel": 2},
    {"id": 3, "unlock_need_diamond": 200, "unlock_need_chapter": 4, "unlock_need_tankLevel": 3},
    {"id": 4, "unlock_need_diamond": 300, "unlock_need_chapter": 6, "unlock_need_tankLevel": 4},
    {"id": 5, "unlock_need_diamond": 400, "unlock_need_chapter": 8, "unlock_need_tankLevel": 5}
  ],
  "labs": [{"id": 1, "unlock_need": 0}, {"id": 2, "unlock_need": 10}],
  "lab_tasks": [{"id": 1, "key": "unlockTandem", "amount": 1, "award": 2, "cash_point": 0}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

using State = PlayerPaoDan::State;

// Tests build the model with their first inst() call, so they can put keys into the preferences
// before it reads them.
class PlayerPaoDanTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Loaded before any test touches the model, which takes its five kinds and their
        // conditions from the ammos table.
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
    }

    engine::Preferences& prefs() { return engine().prefs(); }

    // The player's progress that the unlock conditions look at.
    static void setProgress(int finishChapter, uint64_t diamonds, int unlockTankId) {
        // Values are set and not added, so a case does not depend on the one before it.
        PlayerData& p = PlayerData::me();
        p.finishChapter = finishChapter;
        p.SetDiamond(diamonds);
        p.unlockTankId = unlockTankId;
    }

    // The flags are in table order: position 0 is kind 1, position 4 is kind 5.
    static std::vector<bool> lockedFlags() {
        std::vector<bool> flags;
        for (const auto& info : PlayerPaoDan::inst().infos)
            flags.push_back(info.isLocked);
        return flags;
    }
};

TEST_F(PlayerPaoDanTest, AFreshPlayerHasKindOneUnlockedAndInUse) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    // An ASSERT, because the checks below index the list and use GetInfo results that rely on all
    // five kinds being there.
    ASSERT_EQ(m.infos.size(), 5u);
    for (size_t i = 0; i < m.infos.size(); ++i) {
        SCOPED_TRACE(i);
        // Ids count from 1 while the list counts from 0.
        EXPECT_EQ(m.infos[i].id, static_cast<int>(i) + 1);
        ASSERT_NE(m.infos[i].paoDan, nullptr);
        EXPECT_EQ(m.infos[i].paoDan->id, m.infos[i].id);
        EXPECT_FALSE(m.infos[i].haveGiveTip);
    }
    EXPECT_EQ(lockedFlags(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(m.usingPaoDanId(), 1);
    // The value -1 stands for no grant.
    EXPECT_EQ(m.usingPaoDanId_AD(), -1);
    EXPECT_EQ(m.GetAllLocked(), (std::vector<int>{2, 3, 4, 5}));
    // Ids on either side of the table, 0 and 6, give a null pointer, so callers with an unchecked
    // id have to test the result.
    EXPECT_EQ(m.GetInfo(0), nullptr);
    EXPECT_EQ(m.GetInfo(6), nullptr);
    EXPECT_FALSE(prefs().hasKey("TANKORB_paodan_usingPaoDanId")) << "reading writes nothing";
    EXPECT_FALSE(prefs().hasKey("TANKORB_paodan_isLocked_2"));
}

TEST_F(PlayerPaoDanTest, SavedValuesAreReadAndKindOneStaysUnlocked) {
    // The keys must be stored before the inst() below, because the model reads them when it is
    // built.
    prefs().setInt("TANKORB_paodan_usingPaoDanId", 3);
    prefs().setInt("TANKORB_paodan_usingPaoDanId_AD", 4);
    prefs().setInt("TANKORB_paodan_isLocked_1", 1); // never read for kind 1
    prefs().setInt("TANKORB_paodan_isLocked_3", 0);
    prefs().setInt("TANKORB_paodan_isLocked_4", 7); // only a stored 1 is true
    prefs().setInt("TANKORB_paodan_haveGiveTip_2", 1);
    prefs().setInt("paodan_isLocked_5", 0); // a bare key is not the model's

    PlayerPaoDan& m = PlayerPaoDan::inst();
    EXPECT_EQ(m.usingPaoDanId(), 3);
    EXPECT_EQ(m.usingPaoDanId_AD(), 4);
    // Kind 1 ignores its stored 1, kind 2 has no key and defaults to locked, kind 3 holds 0, and
    // the 7 of kind 4 is not 1 and so reads as unlocked. Kind 5 stays locked because its key lacks
    // the prefix.
    EXPECT_EQ(lockedFlags(), (std::vector<bool>{false, true, false, false, true}));
    EXPECT_TRUE(m.GetInfo(2)->haveGiveTip);
    EXPECT_FALSE(m.GetInfo(3)->haveGiveTip);
}

TEST_F(PlayerPaoDanTest, TheGrantSetterRefusesIdsOutsideTheTable) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    struct Case {
        int set;
        int stored;
    };
    // A refused id does not leave the old grant in place but clears it: after 5 is accepted,
    // setting 6 gives -1. The order of the cases matters for that, as an accepted id comes right
    // before a refused one.
    for (const Case& c : {Case{1, 1}, Case{5, 5}, Case{6, -1}, Case{0, -1}, Case{-7, -1}, Case{3, 3}}) {
        SCOPED_TRACE(c.set);
        m.set_usingPaoDanId_AD(c.set);
        EXPECT_EQ(m.usingPaoDanId_AD(), c.stored);
        // The default of 99 tells a missing key from a stored -1.
        EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId_AD", 99), c.stored) << "saved at once";
    }
    m.ClearPaoDan_AD();
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId_AD", 99), -1);
    m.set_usingPaoDanId(4);
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId"), 4);
}

TEST_F(PlayerPaoDanTest, EveryUnlockConditionMustBeMet) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    const PlayerPaoDan::Info& kind3 = *m.GetInfo(3); // 200 diamonds, 4 chapters, tank 3
    struct Case {
        int chapters;
        uint64_t diamonds;
        int tank;
        bool can;
    };
    // The first row meets all three conditions exactly, so they are minimums that may be equalled.
    // The next rows but one each take a single condition one step below its limit, so no condition
    // can make up for another.
    const Case cases[] = {
        {4, 200, 3, true},  // each exactly reached
        {9, 5000, 9, true}, // each passed
        {3, 200, 3, false}, // one chapter short
        {4, 199, 3, false}, // one diamond short
        {4, 200, 2, false}, // tank too weak
        {0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapters) + "/" + std::to_string(c.diamonds) + "/" +
                     std::to_string(c.tank));
        setProgress(c.chapters, c.diamonds, c.tank);
        EXPECT_EQ(m.IsCanUnlock(kind3), c.can);
    }
    setProgress(0, 0, 1);
    // Kind 1 is already unlocked and the answer is still true: IsCanUnlock looks at the conditions
    // and not at the lock.
    EXPECT_TRUE(m.IsCanUnlock(*m.GetInfo(1))) << "the free kind needs nothing";
}

TEST_F(PlayerPaoDanTest, TheTipNamesTheFirstUnlockableKindOnlyOnce) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    setProgress(1, 1000, 9);
    EXPECT_EQ(m.GetTipCanUnlock(), nullptr) << "kind 1 is unlocked; kind 2 needs 2 chapters";

    // Five chapters cover the 2 of kind 2 and the 4 of kind 3, but not the 6 of kind 4. Diamonds
    // and tank are enough for all kinds, so chapters alone decide.
    setProgress(5, 1000, 9); // kinds 2 and 3 can be unlocked
    // Asking for the tip does not mark it as given. Repeated calls name the same kind until
    // DoGiveTip is called for it.
    ASSERT_NE(m.GetTipCanUnlock(), nullptr);
    EXPECT_EQ(m.GetTipCanUnlock()->id, 2);
    m.DoGiveTip(2);
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_haveGiveTip_2"), 1);
    ASSERT_NE(m.GetTipCanUnlock(), nullptr);
    EXPECT_EQ(m.GetTipCanUnlock()->id, 3);
    // Kind 3 has had no tip, so it drops out here because it is unlocked and not because of its
    // tip flag.
    m.DoUnlock(3);
    EXPECT_EQ(m.GetTipCanUnlock(), nullptr) << "an unlocked kind needs no tip";

    // Rebuilds the model from the stored keys. Kind 2 is still locked and its conditions are still
    // met, so the stored tip flag is what keeps it from being named again. The reference m belongs
    // to the old instance, so inst() is called anew.
    PlayerPaoDan::Destroy();
    EXPECT_EQ(PlayerPaoDan::inst().GetTipCanUnlock(), nullptr) << "the given tip is kept";
    PlayerPaoDan::inst().DoGiveTip(42); // unknown: ignored
}

TEST_F(PlayerPaoDanTest, UnlockingTheTandemShellFinishesItsLabTask) {
    // Putting lab 2 in work gives doing() a task book. The unlock is reported to that book, so
    // this has to happen before it.
    PlayerLab::inst().SetDoingId(2);
    ASSERT_NE(PlayerLabTask::doing(), nullptr);
    ASSERT_EQ(PlayerLabTask::doing()->GetState("unlockTandem"), PlayerLabTask::State::DOING);

    PlayerPaoDan& m = PlayerPaoDan::inst();
    // Unlocking another kind must not count for the tandem task.
    m.DoUnlock(4);
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount("unlockTandem"), 0u);
    EXPECT_EQ(PlayerLabTask::doing()->GetState("unlockTandem"), PlayerLabTask::State::DOING);

    // The fixture's task asks for an amount of 1, so this single unlock takes it from DOING to
    // DONE.
    m.DoUnlock(PlayerPaoDan::ID_TANDEM);
    EXPECT_FALSE(m.GetInfo(5)->isLocked);
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount("unlockTandem"), 1u);
    EXPECT_EQ(PlayerLabTask::doing()->GetState("unlockTandem"), PlayerLabTask::State::DONE);
    EXPECT_EQ(m.GetAllLocked(), (std::vector<int>{2, 3}));
    EXPECT_EQ(m.usingPaoDanId(), 1) << "DoUnlock puts nothing in use";
}

TEST_F(PlayerPaoDanTest, TheWindowStatesFollowUseLockAndConditions) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    // The conditions are 2 and 4 chapters for kinds 2 and 3, and 6 for kind 4. The 250 diamonds
    // cover 100 and 200, but not 300.
    setProgress(4, 250, 3); // kinds 2 and 3 can be unlocked, 4 and 5 not yet
    m.DoUnlock(2);
    m.set_usingPaoDanId(2);
    struct Case {
        int grant;
        std::vector<State> states; // kinds 1..5
    };
    // One kind per row is Using. With grant 4 the owned kind 2 falls back to Unlocked, although
    // usingPaoDanId still holds 2, and kind 4 shows as Using while it is locked. So the grant is
    // looked at before the lock.
    const Case cases[] = {
        {-1, {State::Unlocked, State::Using, State::CanUnlock, State::CannotUnlock, State::CannotUnlock}},
        // A granted kind shows as the one in use, locked or not.
        {4, {State::Unlocked, State::Unlocked, State::CanUnlock, State::Using, State::CannotUnlock}},
        {1, {State::Using, State::Unlocked, State::CanUnlock, State::CannotUnlock, State::CannotUnlock}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grant);
        m.set_usingPaoDanId_AD(c.grant);
        for (int id = 1; id <= 5; ++id)
            EXPECT_EQ(m.GetState(id), c.states[static_cast<size_t>(id - 1)]) << "kind " << id;
    }
    // An id outside the table has no state, which is an empty optional and not CannotUnlock.
    EXPECT_EQ(m.GetState(6), std::nullopt);
}

TEST_F(PlayerPaoDanTest, BuyingAKindPaysItsPriceAndPutsItInUse) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    setProgress(4, 250, 3);
    // Set beforehand so that the purchase has a grant to drop.
    m.set_usingPaoDanId_AD(4);

    EXPECT_TRUE(m.UnlockWithDiamonds(3));
    EXPECT_FALSE(m.GetInfo(3)->isLocked);
    // The price of kind 3 is 200, and 250 - 200 leaves 50.
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "50");
    EXPECT_EQ(m.usingPaoDanId(), 3);
    EXPECT_EQ(m.usingPaoDanId_AD(), -1) << "the grant is dropped";
    // The default of 1 means locked, so a missing key would fail here.
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_isLocked_3", 1), 0);
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId"), 3);
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId_AD"), -1);

    struct Case {
        int id;
        const char* why;
    };
    // Each refusal must leave everything as it was: the diamonds, the kind in use and the locks.
    // Kind 2 meets its chapters and tank and fails on the price alone. Kind 1 costs nothing but is
    // refused because it is not locked.
    for (const Case& c : {Case{2, "50 diamonds do not pay 100"}, Case{3, "already unlocked"},
                          Case{1, "the free kind"}, Case{4, "conditions not met"}, Case{9, "unknown"}}) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(m.UnlockWithDiamonds(c.id));
        EXPECT_EQ(PlayerData::me().diamond.ToString(), "50");
        EXPECT_EQ(m.usingPaoDanId(), 3);
        EXPECT_EQ(lockedFlags(), (std::vector<bool>{false, true, false, true, true}));
    }
}

TEST_F(PlayerPaoDanTest, ChoosingTakesOnlyUnlockedKinds) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    // Kinds 1 and 4 are now the unlocked ones. The grant of 5 does not unlock kind 5.
    m.DoUnlock(4);
    m.set_usingPaoDanId_AD(5);
    struct Case {
        int id;
        bool taken;
        int usingId;
        int grant;
    };
    // The refused ids come first, while grant 5 is still there, to show that a refusal changes
    // neither value. Choosing 4 then puts it in use and clears the grant, which the last case
    // finds already gone.
    for (const Case& c : {Case{3, false, 1, 5}, Case{0, false, 1, 5}, Case{6, false, 1, 5},
                          Case{4, true, 4, -1}, Case{1, true, 1, -1}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m.Choose(c.id), c.taken);
        EXPECT_EQ(m.usingPaoDanId(), c.usingId);
        EXPECT_EQ(m.usingPaoDanId_AD(), c.grant);
        EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId"), c.usingId);
        EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId_AD"), c.grant);
    }
}

TEST_F(PlayerPaoDanTest, AGrantSurvivesOtherModesAndIsUsedOnceInANormalBattle) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    m.set_usingPaoDanId_AD(4);
    // With false the grant is neither used nor cleared, so repeated calls give the same answer.
    EXPECT_EQ(m.TakeBattlePaoDanId(false), 1) << "endless or challenge: the owned kind";
    EXPECT_EQ(m.TakeBattlePaoDanId(false), 1);
    EXPECT_EQ(m.usingPaoDanId_AD(), 4);
    // With true the call changes state: it returns the grant and clears it in the preferences too.
    // Calling it twice for one battle would give the owned kind the second time, as the next call
    // but one shows.
    EXPECT_EQ(m.TakeBattlePaoDanId(true), 4);
    EXPECT_EQ(m.usingPaoDanId_AD(), -1);
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId_AD", 99), -1);
    EXPECT_EQ(m.TakeBattlePaoDanId(true), 1);

    // A grant weaker than the owned kind does not replace it, and is still used up.
    m.DoUnlock(5);
    m.set_usingPaoDanId(5);
    m.set_usingPaoDanId_AD(2);
    // The higher of the two ids wins: 5 against 2 gives 5 here, and 1 against 4 gave 4 above.
    EXPECT_EQ(m.TakeBattlePaoDanId(true), 5);
    EXPECT_EQ(m.usingPaoDanId_AD(), -1);
}

TEST_F(PlayerPaoDanTest, EverySaveWritesEveryKindsKeysUnderThePrefix) {
    PlayerPaoDan& m = PlayerPaoDan::inst();
    // A change to one flag of one kind is enough to write the keys of all five.
    m.DoGiveTip(3);
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        // The default of -1 is neither 0 nor 1, so a key that was not written fails for every
        // kind.
        EXPECT_EQ(prefs().getInt("TANKORB_paodan_isLocked_" + std::to_string(id), -1), id == 1 ? 0 : 1);
        EXPECT_EQ(prefs().getInt("TANKORB_paodan_haveGiveTip_" + std::to_string(id), -1), id == 3 ? 1 : 0);
        EXPECT_FALSE(prefs().hasKey("paodan_isLocked_" + std::to_string(id)));
    }
    // The default is -9 here because -1 is a real value for the grant.
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId", -9), 1);
    EXPECT_EQ(prefs().getInt("TANKORB_paodan_usingPaoDanId_AD", -9), -1);
    EXPECT_FALSE(prefs().hasKey("TANKORB_paodan_isLocked_6"));
}

TEST_F(PlayerPaoDanTest, EverythingComesBackAfterARestart) {
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    {
        // The inner scope ends this reference before the restart, after which the model has to be
        // fetched again.
        PlayerPaoDan& m = PlayerPaoDan::inst();
        m.DoUnlock(2);
        m.DoUnlock(5);
        m.DoGiveTip(3);
        m.set_usingPaoDanId(5);
        m.set_usingPaoDanId_AD(3);
    }
    // The config text is passed along because the model needs the ammos table again after the
    // restart.
    save.restart(kKwib);
    PlayerPaoDan& m = PlayerPaoDan::inst();
    // Kind 1 is free, and 2 and 5 were unlocked. Kind 3 is granted and had its tip, but neither of
    // these unlocks it.
    EXPECT_EQ(lockedFlags(), (std::vector<bool>{false, false, true, true, false}));
    EXPECT_TRUE(m.GetInfo(3)->haveGiveTip);
    EXPECT_FALSE(m.GetInfo(2)->haveGiveTip);
    EXPECT_EQ(m.usingPaoDanId(), 5);
    // No battle took the grant, so it is still waiting next to the owned kind 5.
    EXPECT_EQ(m.usingPaoDanId_AD(), 3);
}

} // namespace
} // namespace Tankorb
