// AudioSystem back ends: headless never touches a device; a windowed build opens SDL2_mixer
// (here on SDL's dummy driver) and falls back to the null back end, with a log line, when the
// device cannot be opened, without waiting for SDL's audio to shut down again.
#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class AudioSystemTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        EngineFixture::TearDown();
    }
    std::filesystem::path writeWav() {
        std::string s = "RIFF";
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        u32(36 + 4410);
        s += "WAVEfmt ";
        u32(16);
        s += std::string("\x01\x00\x01\x00", 4);
        u32(44100);
        u32(44100);
        s += std::string("\x01\x00\x08\x00", 4);
        s += "data";
        u32(4410);
        s.append(4410, '\x80');
        return writeFile("tone.wav", s);
    }
};

TEST_F(AudioSystemTest, HeadlessUsesTheNullBackEnd) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::AudioSystem system(true);
    EXPECT_EQ(system.backendName(), "null");
    EXPECT_FALSE(logged("cannot open the sound device")) << "headless never tries a device";
}

TEST_F(AudioSystemTest, AWindowedBuildFallsBackToNullWhenTheDeviceFails) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::AudioSystem system(false);
    EXPECT_EQ(system.backendName(), "null");
    EXPECT_TRUE(logged("audio: cannot open the sound device"));
}

// With a real driver and no device behind it (ALSA on a machine without a sound card), SDL's
// audio comes up with its hot-plug thread and the device open fails. Shutting SDL's audio down
// right then waits up to 100 ms for that thread; the start-up must not.
TEST_F(AudioSystemTest, AFailedDeviceDoesNotHoldUpTheStart) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::vector<double> ms;
    for (int i = 0; i < 6; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto system = std::make_unique<engine::AudioSystem>(false);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (system->backendName() != "null")
            GTEST_SKIP() << "this machine has a sound device";
        if (!logged("Couldn't open audio device") && !logged("No such file or directory"))
            GTEST_SKIP() << "SDL's ALSA driver did not come up here";
    }
    for (size_t i = 0; i < ms.size(); ++i)
        EXPECT_LT(ms[i], 60.0) << "start " << i << " took " << ms[i] << " ms";
}

TEST_F(AudioSystemTest, TheMixerBackEndPlaysThroughADevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::MixerAudioBackend mixer;
    std::string error;
    ASSERT_TRUE(mixer.open(error)) << error;
    auto path = writeWav();
    engine::AudioClip clip("tone", path, *engine::AudioClip::readLength(path));
    int voice = mixer.startVoice(clip, 0.5f, true);
    EXPECT_GE(voice, 0);
    EXPECT_NE(clip.backendData, nullptr) << "decoded once, kept with the clip";
    mixer.setVoice(voice, 0.2f, true);
    mixer.stopVoice(voice);
    mixer.playOneShot(clip, 1.0f);

    engine::AudioClip junk("junk", writeFile("junk.wav", "nope"), 1.0);
    EXPECT_EQ(mixer.startVoice(junk, 1.0f, false), -1);
    EXPECT_TRUE(logged("audio: cannot decode"));
}

} // namespace
