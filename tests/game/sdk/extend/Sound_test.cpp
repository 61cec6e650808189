// Sound: muting remembers only the sources it muted, opening gives back those that still exist.
#include "support/EngineFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/sdk/extend/Sound.h"

using Qs::Extend::Sound;

namespace {

class SoundTest : public testsupport::EngineFixture {
protected:
    // The mute state is set before the source is handed out, so a source can be silent before
    // SoundMute ever sees it.
    engine::AudioSource& source(const char* name, bool muted = false) {
        auto& s = scene().createObject(name).addBehaviour<engine::AudioSource>();
        s.setMute(muted);
        return s;
    }
};

TEST_F(SoundTest, OnlyWhatWasMutedByTheCallIsGivenBack) {
    engine::AudioSource& music = source("music");
    engine::AudioSource& effect = source("effect");
    // Muted by someone else beforehand, so it must stay off the list and still be muted after
    // SoundOpen.
    engine::AudioSource& off = source("off", true);
    engine::GameObject& hidden = scene().createObject("hidden");
    auto& asleep = hidden.addBehaviour<engine::AudioSource>();
    hidden.setActive(false);

    Sound::SoundMute();
    EXPECT_TRUE(music.mute());
    EXPECT_TRUE(effect.mute());
    EXPECT_TRUE(asleep.mute()) << "an inactive source would be heard once switched on";
    // The three are music, effect and asleep; "off" is not counted.
    EXPECT_EQ(Sound::RememberedCount(), 3u);

    Sound::SoundOpen();
    EXPECT_FALSE(music.mute());
    EXPECT_FALSE(effect.mute());
    EXPECT_FALSE(asleep.mute());
    EXPECT_TRUE(off.mute());
    EXPECT_EQ(Sound::RememberedCount(), 0u);
}

TEST_F(SoundTest, ADestroyedSourceIsSkipped) {
    engine::AudioSource& music = source("music");
    engine::GameObject& gone = scene().createObject("gone");
    gone.addBehaviour<engine::AudioSource>();
    Sound::SoundMute();
    scene().destroyImmediate(gone);
    runFrames(1);
    // Two sources were remembered, and the destroyed one no longer counts. SoundOpen then has to
    // pass over it without touching it.
    EXPECT_EQ(Sound::RememberedCount(), 1u);
    Sound::SoundOpen();
    EXPECT_FALSE(music.mute());
}

TEST_F(SoundTest, AMutingForgetsThePreviousList) {
    engine::AudioSource& music = source("music");
    Sound::SoundMute();
    // The second call starts a new list and finds music muted already, so nothing is remembered.
    // Calls do not nest: after two mutings one opening gives nothing back, and music stays muted.
    Sound::SoundMute();
    EXPECT_EQ(Sound::RememberedCount(), 0u) << "everything was muted already";
    Sound::SoundOpen();
    EXPECT_TRUE(music.mute());
}

} // namespace
