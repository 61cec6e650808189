// GameAudio over the engine's null sound back end: named sources reused by name and never
// restarted while playing, stopping by name and by type, the volume rules of named sources and
// one-shots, mute and its restore, the per-type switches, where sources are attached, and the
// sources outliving a scene load.
#include "game/audio/GameAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/StaticState.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

// The tests drive the player through the game's calls and then judge it by what the engine holds:
// which voices run and in what order, the volume on each source, and how many sources sit on an
// object. Calls through the class reach the singleton and its "Stage" object, while tests that go
// through a table of cases build a local player, so that switches and factors start fresh in each
// case. Both kinds share one engine audio system, so sounds left running by one case would show up
// in the next.
class GameAudioTest : public testsupport::EngineFixture {
protected:
    // Makes a new clip object on each call, even for a repeated name, so a test that compares
    // clips by identity has to hold on to one. The length is passed in directly; the default of 5
    // seconds outlasts the few frames that most tests run.
    Clip clip(const std::string& name, double seconds = 5.0) {
        return std::make_shared<engine::AudioClip>(name, tempDir() / name, seconds);
    }
    engine::AudioSystem& system() { return engine().audio(); }
    // The clip names that play now, in the order the engine started them.
    std::vector<std::string> playing() {
        // Covers the voices of the whole engine, not of one player. One-shots are not among them:
        // the scene load test finds this list empty right after a one-shot.
        std::vector<std::string> names;
        for (const auto& voice : system().playing())
            names.push_back(voice.clip);
        return names;
    }
    // The engine source of the named entry, or null when there is no such entry.
    static engine::AudioSource* named(const GameAudio& player, const std::string& name) {
        // The pointer is borrowed from the entry: stopping that name destroys the source, so look
        // it up again afterwards.
        for (const AudioInfo& info : player.audioList())
            if (info.url == name)
                return info.audio.get();
        return nullptr;
    }
    // Looked up by name on each call, so once a destroyed stage has been replaced this gives the
    // new one and not a stale pointer.
    engine::GameObject* stage() { return scene().findByName("Stage", true); }
    // Counts named sources and the shared one alike, so a stage with two names playing gives 3.
    // The object must not be null.
    size_t sourcesOn(engine::GameObject* obj) { return obj->getBehaviours<engine::AudioSource>().size(); }
};

using Names = std::vector<std::string>;

TEST_F(GameAudioTest, PlayingANameTwiceKeepsOneSourceAndDoesNotRestartIt) {
    Clip bgm = clip("bgm");
    GameAudio::PlayMusic("bgm", bgm);
    GameAudio::PlaySound("engine_loop", clip("engine_loop"));
    GameAudio::PlayMusic("bgm", bgm);
    // A restart would move "bgm" behind the sound in the engine's start order.
    EXPECT_EQ(playing(), (Names{"bgm", "engine_loop"}));
    // Stops the test here on a wrong size, because the next line indexes the list.
    ASSERT_EQ(GameAudio::inst().audioList().size(), 2u);
    const AudioInfo& info = GameAudio::inst().audioList()[0];
    EXPECT_EQ(info.type, AudioType::Music);
    EXPECT_EQ(info.url, "bgm");
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.volume, 1.0f);
    EXPECT_EQ(sourcesOn(stage()), 3u) << "the shared source and one per name";

    // A second Play under the same name keeps the source's first clip.
    GameAudio::PlayMusic("bgm", clip("other"));
    // The clip passed last was a different object named "other", so identity with the first clip
    // shows that the second call left the source alone.
    EXPECT_EQ(named(GameAudio::inst(), "bgm")->clip(), bgm);
    EXPECT_EQ(GameAudio::inst().audioList().size(), 2u);
}

TEST_F(GameAudioTest, ANonLoopingSoundIsNotRestartedButReplaysOnceItHasEnded) {
    Clip hit = clip("hit", 1.0);
    GameAudio::PlaySound("hit", hit);
    // The clip lasts 1.0 s and the two runs add up to 1.2 s. Left alone it has ended by then;
    // restarted at 0.6 s it would still have 0.4 s to go.
    runSeconds(0.6);
    GameAudio::PlaySound("hit", hit);
    runSeconds(0.6);
    EXPECT_TRUE(playing().empty()) << "the second Play did not restart the clip";
    ASSERT_EQ(GameAudio::inst().audioList().size(), 1u) << "an ended sound keeps its entry";

    // Taken from the ended entry before the third Play, so that the comparison below can tell
    // reuse from a new source.
    engine::AudioSource* source = named(GameAudio::inst(), "hit");
    GameAudio::PlaySound("hit", hit);
    EXPECT_EQ(playing(), Names{"hit"});
    EXPECT_EQ(named(GameAudio::inst(), "hit"), source) << "the same source is reused";
    EXPECT_FALSE(source->loop());
}

TEST_F(GameAudioTest, PlayIgnoresAnEmptyNameAndANullClip) {
    struct Case {
        const char* name;
        bool withClip;
    };
    // Each argument is bad once on its own and then both together, so neither check can hide
    // behind the other.
    for (const Case& c : {Case{"", true}, Case{"bgm", false}, Case{"", false}}) {
        SCOPED_TRACE(std::string("name '") + c.name + "' clip " + (c.withClip ? "set" : "null"));
        GameAudio player;
        player.Play(AudioType::Music, c.name, c.withClip ? clip("bgm") : nullptr, true, 1.0f);
        EXPECT_TRUE(player.audioList().empty());
        EXPECT_TRUE(playing().empty());
    }
}

TEST_F(GameAudioTest, PlaySetsLoopAndTheVolumeOfItsType) {
    struct Case {
        AudioType type;
        bool loop;
        float factor;
        float musicScale;
        float soundScale;
        float expected;
    };
    // The expected volume is the call's factor times the scale of its own type. In the second row
    // 0.5 * 0.8 gives 0.4, where the sound scale would give 0.05; in the third 0.5 * 0.6 gives
    // 0.3, where the music scale would give 0.05.
    const Case cases[] = {
        {AudioType::Music, true, 1.0f, 1.0f, 1.0f, 1.0f},
        {AudioType::Music, false, 0.5f, 0.8f, 0.1f, 0.4f},
        {AudioType::Sound, true, 0.5f, 0.1f, 0.6f, 0.3f},
        {AudioType::Sound, false, 0.25f, 1.0f, 1.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " factor " << c.factor);
        GameAudio player;
        player.SetAttachTo(&scene().createObject("speaker"));
        // Both scales are set before Play, so this checks the volume a source starts with;
        // EachVolumeFactorReappliesOnlyItsOwnType covers a change during play.
        player.set_volumeScale(c.musicScale);
        player.set_volumeSoundScale(c.soundScale);
        player.Play(c.type, "x", clip("x"), c.loop, c.factor);
        engine::AudioSource* source = named(player, "x");
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->loop(), c.loop);
        EXPECT_FLOAT_EQ(source->volume(), c.expected);
        EXPECT_EQ(player.audioList()[0].type, c.type);
        // The entry keeps the bare factor, not the scaled product, which is what lets a later
        // scale change or unmute work out the volume again.
        EXPECT_FLOAT_EQ(player.audioList()[0].volume, c.factor);
        // The speaker object stays in the scene after the player goes out of scope, so the case
        // ends its own sound.
        player.StopAll(c.type);
    }
}

TEST_F(GameAudioTest, StoppingByTypeAndByNameDestroysTheSources) {
    GameAudio::PlayMusic("bgm", clip("bgm"));
    GameAudio::PlayMusic("env", clip("env"));
    GameAudio::PlaySound("siren", clip("siren"));
    GameAudio::PlaySound("fuse", clip("fuse"));
    // Four named sources and the shared one; stopping the two music entries must bring this down
    // to 3.
    ASSERT_EQ(sourcesOn(stage()), 5u);

    GameAudio::StopAllMusic();
    EXPECT_EQ(playing(), (Names{"siren", "fuse"}));
    ASSERT_EQ(GameAudio::inst().audioList().size(), 2u);
    EXPECT_EQ(GameAudio::inst().audioList()[0].url, "siren");
    EXPECT_EQ(sourcesOn(stage()), 3u) << "stopped sources are removed from the object";

    GameAudio::StopSound("fuse");
    EXPECT_EQ(playing(), Names{"siren"});
    // Puts a music entry beside the remaining sound, so the next call has one of each type to
    // choose from.
    GameAudio::PlayMusic("bgm", clip("bgm"));
    GameAudio::StopMusic("siren"); // Stop goes by name whatever the type
    EXPECT_EQ(playing(), Names{"bgm"});

    // One entry of each type is alive again, so StopAll has to reach both.
    GameAudio::PlaySound("siren", clip("siren"));
    GameAudio::StopAll();
    EXPECT_TRUE(playing().empty());
    EXPECT_TRUE(GameAudio::inst().audioList().empty());
    runFrames(1);
    EXPECT_EQ(sourcesOn(stage()), 1u) << "only the shared source is left";

    GameAudio::PlaySound("siren", clip("siren"));
    GameAudio::StopAllSound();
    EXPECT_TRUE(GameAudio::inst().audioList().empty());
}

TEST_F(GameAudioTest, StoppingAnAbsentNameChangesNothing) {
    GameAudio::PlayMusic("bgm", clip("bgm"));
    GameAudio::PlaySound("siren", clip("siren"));
    // An empty name, a different case, a prefix and an unknown name: only an exact match may stop
    // a source.
    for (const char* name : {"", "BGM", "bg", "nothing"}) {
        SCOPED_TRACE(name);
        GameAudio::StopMusic(name);
        GameAudio::StopSound(name);
        EXPECT_EQ(playing(), (Names{"bgm", "siren"}));
        EXPECT_EQ(GameAudio::inst().audioList().size(), 2u);
    }
    GameAudio::StopAll();
    GameAudio::StopAll(); // again, on an empty list
    EXPECT_TRUE(GameAudio::inst().audioList().empty());
}

TEST_F(GameAudioTest, MutingSilencesEverythingAndUnmutingRestoresTheFactors) {
    GameAudio& player = GameAudio::inst();
    player.set_volumeScale(0.5f);
    player.set_volumeSoundScale(0.4f);
    player.PlayMusic("bgm", clip("bgm"), true, 0.8f);
    player.PlaySound("siren", clip("siren"), true, 0.5f);

    // Muting sets the sources to 0 but must leave the factors stored in the entries, since
    // unmuting computes from them.
    player.set_isMute(true);
    EXPECT_FLOAT_EQ(named(player, "bgm")->volume(), 0.0f);
    EXPECT_FLOAT_EQ(named(player, "siren")->volume(), 0.0f);
    EXPECT_FLOAT_EQ(player.audio()->volume(), 0.0f);

    // Started while muted, so the source has never had its audible volume; the 0.6 has to come
    // from its entry on unmuting.
    player.PlayMusic("env", clip("env"), true, 0.6f);
    engine::AudioSource* env = named(player, "env");
    ASSERT_NE(env, nullptr);
    EXPECT_TRUE(env->isPlaying()) << "muted music still starts";
    EXPECT_FLOAT_EQ(env->volume(), 0.0f);

    // Changing a factor while muted must not make anything audible.
    player.set_volumeScale(0.5f);
    // Both scales keep their earlier values, so the volumes after unmuting stay the same. A setter
    // that ignored the mute would put "bgm" at 0.5 * 0.8 = 0.4 here.
    player.set_volumeSoundScale(0.4f);
    EXPECT_FLOAT_EQ(named(player, "bgm")->volume(), 0.0f);
    EXPECT_FLOAT_EQ(named(player, "siren")->volume(), 0.0f);
    EXPECT_FLOAT_EQ(player.audio()->volume(), 0.0f);

    player.set_isMute(false);
    EXPECT_FLOAT_EQ(env->volume(), 0.5f * 0.6f);
    EXPECT_FLOAT_EQ(named(player, "bgm")->volume(), 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(named(player, "siren")->volume(), 0.4f * 0.5f);
    // The shared source carries the sound scale alone, as each one-shot brings its own factor.
    EXPECT_FLOAT_EQ(player.audio()->volume(), 0.4f);
}

TEST_F(GameAudioTest, EachVolumeFactorReappliesOnlyItsOwnType) {
    GameAudio& player = GameAudio::inst();
    player.PlayMusic("bgm", clip("bgm"), true, 0.5f);
    player.PlaySound("siren", clip("siren"), true, 0.8f);

    // Takes effect on running sources without another Play: "bgm" goes to 0.5 * 0.5 = 0.25 while
    // "siren" keeps 0.8.
    player.set_volumeScale(0.5f);
    EXPECT_FLOAT_EQ(named(player, "bgm")->volume(), 0.25f);
    EXPECT_FLOAT_EQ(named(player, "siren")->volume(), 0.8f);

    player.set_volumeSoundScale(0.25f);
    EXPECT_FLOAT_EQ(named(player, "bgm")->volume(), 0.25f);
    // 0.25 * 0.8 = 0.2. Had the sound scale also reached the music, "bgm" would have dropped below
    // its 0.25.
    EXPECT_FLOAT_EQ(named(player, "siren")->volume(), 0.2f);
    EXPECT_FLOAT_EQ(player.volumeScale(), 0.5f);
    EXPECT_FLOAT_EQ(player.volumeSoundScale(), 0.25f);
}

TEST_F(GameAudioTest, OneShotsPlayAtTheSoundFactorOrSilentWhenMuted) {
    struct Case {
        const char* what;
        bool mute;
        bool playSound;
        bool nullClip;
        bool muteAndUnmuteFirst;
        float soundScale;
        float volScale;
        size_t plays;
        float heard;
    };
    // A muted one-shot still reaches the engine, at volume 0, whereas a switched-off type or a
    // null clip sends nothing. For rows with no plays the heard volume is not checked.
    const Case cases[] = {
        {"defaults", false, true, false, false, 1.0f, 1.0f, 1, 1.0f},
        {"both factors", false, true, false, false, 0.5f, 0.6f, 1, 0.3f},
        {"after unmute", false, true, false, true, 0.5f, 1.0f, 1, 0.5f},
        {"muted", true, true, false, false, 0.5f, 1.0f, 1, 0.0f},
        {"sounds off", false, false, false, false, 1.0f, 1.0f, 0, 0.0f},
        {"null clip", false, true, true, false, 1.0f, 1.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The engine's record of one-shots outlives the player of a case; without this the count
        // would grow and index 0 would be an earlier case's shot.
        system().clearOneShots();
        GameAudio player;
        player.SetAttachTo(&scene().createObject("speaker"));
        player.set_volumeSoundScale(c.soundScale);
        // Going through mute and back must leave the shared source at 0.5, neither stuck at 0 nor
        // scaled twice to 0.25.
        if (c.muteAndUnmuteFirst) {
            player.set_isMute(true);
            player.set_isMute(false);
        }
        player.set_isMute(c.mute);
        player.set_isPlaySound(c.playSound);
        player.PlayOneShotSound(c.nullClip ? nullptr : clip("click", 0.2), c.volScale);
        ASSERT_EQ(system().oneShots().size(), c.plays);
        if (c.plays > 0) {
            EXPECT_EQ(system().oneShots()[0].clip, "click");
            EXPECT_FLOAT_EQ(system().oneShots()[0].volume, c.heard);
        }
        EXPECT_TRUE(player.audioList().empty()) << "one-shots make no named source";
    }
}

TEST_F(GameAudioTest, PlayShortSoundUsesTheStagesSharedSource) {
    // Comes before any look at the stage, with no SetAttachTo, so the call itself has to work from
    // the default object.
    GameAudio::PlayShortSound(clip("click", 0.2));
    ASSERT_EQ(system().oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(system().oneShots()[0].volume, 1.0f);
    ASSERT_NE(stage(), nullptr);
    EXPECT_EQ(GameAudio::inst().attachTo(), stage());
    EXPECT_EQ(&GameAudio::inst().audio()->gameObject(), stage());
    EXPECT_EQ(sourcesOn(stage()), 1u);
}

TEST_F(GameAudioTest, TheTypeSwitchStopsAndRestartsOnlyItsType) {
    struct Case {
        AudioType type;
        const char* own;
        const char* other;
    };
    // Here `own` is the sound of the type being switched and `other` must play on untouched
    // throughout.
    for (const Case& c : {Case{AudioType::Music, "bgm", "siren"}, Case{AudioType::Sound, "siren", "bgm"}}) {
        SCOPED_TRACE(c.own);
        GameAudio player;
        player.SetAttachTo(&scene().createObject("speaker"));
        auto setSwitch = [&](bool on) {
            if (c.type == AudioType::Music)
                player.set_isPlayMusic(on);
            else
                player.set_isPlaySound(on);
        };
        // The calls that take loop and volume act on this local player, as the size of its list
        // below shows; the short form called through the class goes to the singleton.
        player.PlayMusic("bgm", clip("bgm"), true, 1.0f);
        player.PlaySound("siren", clip("siren"), true, 1.0f);

        setSwitch(false);
        EXPECT_EQ(playing(), Names{c.other});
        EXPECT_EQ(player.audioList().size(), 2u) << "switched off, not removed";

        // While switched off, a new source of that type is made but does not start.
        player.Play(c.type, "late", clip("late"), true, 1.0f);
        ASSERT_NE(named(player, "late"), nullptr);
        EXPECT_FALSE(named(player, "late")->isPlaying());
        EXPECT_EQ(playing(), Names{c.other});

        // Switching on has to start both the sound that was stopped and "late", which has never
        // played.
        setSwitch(true);
        EXPECT_TRUE(named(player, c.own)->isPlaying());
        EXPECT_TRUE(named(player, "late")->isPlaying());
        EXPECT_TRUE(named(player, c.other)->isPlaying());
        // Compared by count, because the restarted sounds now come behind the other one in start
        // order.
        EXPECT_EQ(playing().size(), 3u);

        // Both types are stopped, since the next case reuses the same names and playing() would
        // list leftovers.
        player.StopAll(AudioType::Music);
        player.StopAll(AudioType::Sound);
        EXPECT_TRUE(playing().empty());
    }
}

TEST_F(GameAudioTest, SourcesOnTheStageSurviveASceneLoad) {
    writeFile("scenes/Other.json", R"({"objects": [{"name": "Ground"}]})");
    GameAudio::PlayMusic("bgm", clip("bgm"));
    // Held across the load so the later check proves that the same object survived, not that a new
    // stage was made under the old name.
    engine::GameObject* kept = stage();
    ASSERT_NE(kept, nullptr);
    // An ordinary object as a control: if it were still there, the stage's survival would prove
    // nothing.
    scene().createObject("Level");

    ASSERT_TRUE(engine().scenes().loadScene("Other").ok);
    runFrames(1);
    ASSERT_NE(scene().findByName("Ground"), nullptr);
    EXPECT_EQ(scene().findByName("Level"), nullptr) << "the load did replace the scene";
    EXPECT_EQ(stage(), kept);
    EXPECT_EQ(playing(), Names{"bgm"});
    ASSERT_NE(named(GameAudio::inst(), "bgm"), nullptr);

    // The player goes on as before: no second source, the same shared source.
    GameAudio::PlayMusic("bgm", clip("bgm"));
    EXPECT_EQ(GameAudio::inst().audioList().size(), 1u);
    GameAudio::PlayShortSound(clip("click", 0.2));
    EXPECT_EQ(system().oneShots().size(), 1u);
    // The shared source and the one for "bgm"; neither the repeated Play nor the one-shot may add
    // another.
    EXPECT_EQ(sourcesOn(kept), 2u);
    GameAudio::StopMusic("bgm");
    EXPECT_TRUE(playing().empty());
}

TEST_F(GameAudioTest, SetAttachToMovesNewSourcesAndTheSharedSource) {
    GameAudio& player = GameAudio::inst();
    player.PlayMusic("bgm", clip("bgm"), true, 1.0f);
    engine::GameObject* first = stage();

    player.SetAttachTo(nullptr);
    EXPECT_EQ(player.attachTo(), first) << "null is ignored";

    // An object with a source of its own: that one becomes the shared source.
    engine::GameObject& withSource = scene().createObject("withSource");
    auto& own = withSource.addBehaviour<engine::AudioSource>();
    // A value unlike the sound scale set next, so the check below can tell that attaching
    // overwrote it.
    own.setVolume(0.3f);
    player.set_volumeSoundScale(0.5f);
    player.SetAttachTo(&withSource);
    EXPECT_EQ(player.audio(), &own);
    EXPECT_FLOAT_EQ(own.volume(), 0.5f) << "the shared source carries the sound factor";
    player.PlaySound("siren", clip("siren"), true, 1.0f);
    EXPECT_EQ(&named(player, "siren")->gameObject(), &withSource);
    EXPECT_EQ(&named(player, "bgm")->gameObject(), first) << "started sources stay where they are";

    // An object without one gets one.
    engine::GameObject& bare = scene().createObject("bare");
    player.SetAttachTo(&bare);
    ASSERT_NE(player.audio(), nullptr);
    EXPECT_EQ(&player.audio()->gameObject(), &bare);
    EXPECT_EQ(sourcesOn(&bare), 1u);

    // When the object goes away the player falls back to the stage and its shared source.
    scene().destroyImmediate(bare);
    EXPECT_EQ(player.attachTo(), first);
    EXPECT_EQ(&player.audio()->gameObject(), first);
    EXPECT_NE(player.audio(), named(player, "bgm")) << "a named source is never the shared one";
    // The source of "bgm" and the shared one. Taking "bgm" as the shared source would let the
    // sound scale overwrite the music's volume.
    EXPECT_EQ(sourcesOn(first), 2u);
}

TEST_F(GameAudioTest, AStageDestroyedElsewhereIsReplacedOnTheNextPlay) {
    GameAudio::PlayMusic("bgm", clip("bgm"));
    engine::GameObject* old = stage();
    // Takes the source of "bgm" with it while the player still lists the name. `old` must not be
    // used after this.
    scene().destroyImmediate(*old);
    runFrames(1);
    EXPECT_TRUE(playing().empty());

    GameAudio::PlayMusic("bgm", clip("bgm"));
    ASSERT_NE(stage(), nullptr);
    EXPECT_EQ(playing(), Names{"bgm"});
    // The dead entry must neither count as a playing "bgm", which would block the new start, nor
    // stay beside the new one and make 2.
    ASSERT_EQ(GameAudio::inst().audioList().size(), 1u) << "the dead entry was dropped";
    EXPECT_EQ(&named(GameAudio::inst(), "bgm")->gameObject(), stage());
    // The replacement needs the same mark as the first stage, or the next scene load would end the
    // music.
    EXPECT_TRUE(stage()->keptOnLoad());
    GameAudio::StopMusic("bgm");
    EXPECT_TRUE(playing().empty());
}

TEST_F(GameAudioTest, TheSingletonStartsFreshAfterAReset) {
    GameAudio& before = GameAudio::inst();
    EXPECT_EQ(&GameAudio::inst(), &before) << "one player until reset";
    // Three settings and the list are moved off their defaults so the checks after the reset mean
    // something; the sound switch and sound scale are left alone.
    before.set_isMute(true);
    before.set_isPlayMusic(false);
    before.set_volumeScale(0.2f);
    GameAudio::PlaySound("siren", clip("siren"));
    ASSERT_EQ(before.audioList().size(), 1u);

    // `before` refers to the player from before the reset, so the state is read through a new
    // inst() call from here on.
    engine::StaticState::resetAll();
    GameAudio& after = GameAudio::inst();
    EXPECT_FALSE(after.isMute());
    EXPECT_TRUE(after.isPlayMusic());
    EXPECT_TRUE(after.isPlaySound());
    EXPECT_FLOAT_EQ(after.volumeScale(), 1.0f);
    EXPECT_FLOAT_EQ(after.volumeSoundScale(), 1.0f);
    EXPECT_TRUE(after.audioList().empty());
}

} // namespace
} // namespace Tankorb
