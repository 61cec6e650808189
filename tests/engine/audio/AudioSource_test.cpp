// AudioSource over the null back end: the state the system keeps (what plays, volume, loop,
// mute), one-shot records, the end of non-looping plays in game time, playOnAwake, and the
// effect of disabling or destroying a source.
#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/Template.h"

namespace {

class AudioSourceTest : public testsupport::EngineFixture {
protected:
    engine::AudioSystem& audio() { return engine().audio(); }
    // The length is given by hand and no file is written at the path, so these tests rely on the
    // clip's stated seconds alone.
    std::shared_ptr<engine::AudioClip> clip(const char* name, double seconds) {
        return std::make_shared<engine::AudioClip>(name, tempDir() / name, seconds);
    }
    // Each call makes another object; the scene owns it, and the reference is good until it is
    // destroyed.
    engine::AudioSource& source() {
        auto& s = scene().createObject("speaker").addBehaviour<engine::AudioSource>();
        return s;
    }
};

TEST_F(AudioSourceTest, TheNullBackEndKeepsWhatPlays) {
    EXPECT_EQ(audio().backendName(), "null");
    auto& s = source();
    s.setClip(clip("bgm", 10.0));
    s.setLoop(true);
    s.setVolume(0.5f);
    s.play();
    // Asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(audio().playing().size(), 1u);
    auto v = audio().playing().front();
    EXPECT_EQ(v.source, &s);
    EXPECT_EQ(v.clip, "bgm");
    EXPECT_FLOAT_EQ(v.volume, 0.5f);
    EXPECT_TRUE(v.loop);
    EXPECT_FALSE(v.mute);

    // The change must reach the voice already playing, without a new play(). Muting brings the
    // effective volume to 0.
    s.setMute(true);
    EXPECT_TRUE(audio().playing().front().mute);
    EXPECT_EQ(s.effectiveVolume(), 0.0f);
    s.setVolume(3.0f);
    EXPECT_EQ(s.volume(), 1.0f) << "clamped";

    s.play(); // restart: still one voice
    EXPECT_EQ(audio().playing().size(), 1u);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio().playing().empty());
}

// The clip lasts 0.5 s. After 0.4 s it still plays, the second at time scale 0 adds nothing, and
// 0.15 s more makes 0.55 s, past the end.
TEST_F(AudioSourceTest, ANonLoopingSourceStopsAfterItsClipInGameTime) {
    auto& s = source();
    s.setClip(clip("shot", 0.5));
    s.play();
    runSeconds(0.4);
    EXPECT_TRUE(s.isPlaying());
    engine().time().setTimeScale(0.0);
    runSeconds(1.0);
    EXPECT_TRUE(s.isPlaying()) << "a frozen game holds the clip";
    engine().time().setTimeScale(1.0);
    runSeconds(0.15);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(audio().isPlaying("shot"));

    s.setLoop(true);
    s.play();
    // Four times the clip's length, so a source that ignored the loop flag would have stopped.
    runSeconds(2.0);
    EXPECT_TRUE(s.isPlaying()) << "looping sources play on";
}

// Five calls leave two records. A muted one-shot is still recorded, at volume 0, while a null clip
// and a disabled source leave nothing.
TEST_F(AudioSourceTest, OneShotsAreRecordedAsHeard) {
    auto& s = source();
    s.setVolume(0.8f);
    s.playOneShot(clip("click", 0.1), 0.5f);
    s.setMute(true);
    s.playOneShot(clip("pop", 0.1));
    s.playOneShot(nullptr);
    s.setEnabled(false);
    s.playOneShot(clip("ignored", 0.1));
    ASSERT_EQ(audio().oneShots().size(), 2u);
    EXPECT_EQ(audio().oneShots()[0].clip, "click");
    // Source volume times the call's own scale: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(audio().oneShots()[0].volume, 0.4f);
    EXPECT_EQ(audio().oneShots()[1].clip, "pop");
    EXPECT_EQ(audio().oneShots()[1].volume, 0.0f);
    EXPECT_TRUE(audio().playing().empty()) << "one-shots are not voices of the source";
    audio().clearOneShots();
    EXPECT_TRUE(audio().oneShots().empty());
}

TEST_F(AudioSourceTest, EnablingDisablingAndDestroying) {
    auto& o = scene().createObject("speaker");
    // Inactive before the behaviour is added, so that playOnAwake cannot start it yet.
    o.setActive(false);
    auto& s = o.addBehaviour<engine::AudioSource>();
    s.setClip(clip("env", 30.0));
    s.play();
    EXPECT_FALSE(s.isPlaying()) << "an inactive source does not play";
    o.setActive(true); // playOnAwake starts it when it becomes enabled
    EXPECT_TRUE(s.isPlaying());
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    // Switched off before enabling again, which shows that the play cut short by disabling is not
    // resumed either.
    s.setPlayOnAwake(false);
    s.setEnabled(true);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    scene().destroy(o);
    // The check waits one frame after destroy(), so it does not require the voice to end within
    // the call itself.
    runFrames(1);
    EXPECT_TRUE(audio().playing().empty());
}

TEST_F(AudioSourceTest, MutingEverySourceOfTheScene) {
    std::vector<engine::AudioSource*> all;
    for (const char* n : {"a", "b", "c"}) {
        auto& s = scene().createObject(n).addBehaviour<engine::AudioSource>();
        s.setClip(clip(n, 5.0));
        s.play();
        all.push_back(&s);
    }
    for (auto* s : scene().findBehaviours<engine::AudioSource>())
        s->setMute(true);
    for (const auto& v : audio().playing())
        EXPECT_TRUE(v.mute) << v.clip;
    // Needed beside the loop above, which would pass on an empty list; it also shows that muted
    // sources keep their voices.
    EXPECT_EQ(audio().playing().size(), 3u);
}

// Writes a real sound file, then checks that a template's JSON properties reach the source made
// from it, and that a missing clip is logged.
TEST_F(AudioSourceTest, TemplatePropertiesLoadTheClip) {
    std::string wav = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // RIFF size, counted after this field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36, plus 800 bytes of samples.
    u32(36 + 800);
    wav += "WAVEfmt ";
    u32(16);
    // The explicit length keeps the zero bytes; without it the string would end at the first one.
    // The values are PCM and one channel.
    wav += std::string("\x01\x00\x01\x00", 4);
    u32(8000);
    u32(8000);
    wav += std::string("\x01\x00\x08\x00", 4);
    wav += "data";
    u32(800);
    // Unsigned 8-bit samples have their middle at 0x80, so this is silence.
    wav.append(800, '\x80');
    writeFile("sounds/hum.wav", wav);
    auto t = engine::Template::fromText(
        R"({"name": "hum", "behaviours": [{"type": "AudioSource", "clip": "sounds/hum", "volume": 0.3, "loop": true}]})",
        "hum.json");
    ASSERT_TRUE(t.value) << t.error;
    auto& o = scene().instantiate(*t.value);
    auto* s = o.getBehaviour<engine::AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip());
    // 800 bytes at 8000 bytes/s.
    EXPECT_NEAR(s->clip()->length(), 0.1, 1e-9);
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake defaults to true";

    auto missing = engine::Template::fromText(
        R"({"behaviours": [{"type": "AudioSource", "clip": "sounds/none"}]})", "m.json");
    // A clip that cannot be found does not spoil the template: it still parses and can be
    // instantiated.
    ASSERT_TRUE(missing.value);
    (void)scene().instantiate(*missing.value);
    // The message names the template and the JSON path of the property, so the faulty entry can be
    // found.
    EXPECT_TRUE(logged("m.json: /behaviours/0/clip: sound clip not found: sounds/none"));
}

} // namespace
