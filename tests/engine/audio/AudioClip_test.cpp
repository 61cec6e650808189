// AudioClip::readLength: durations from WAV and Ogg headers, and files it must refuse.
#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"

namespace {

class AudioClipTest : public testsupport::EngineFixture {};

// Little-endian, as both WAV and Ogg want it: 0x01020304 becomes the bytes 04 03 02 01.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void put64(std::string& s, uint64_t v) {
    put32(s, static_cast<uint32_t>(v));
    put32(s, static_cast<uint32_t>(v >> 32));
}

// A 16-bit stereo PCM file of silence. Its length is dataBytes / byteRate seconds. The RIFF size
// stays 0, so the reader must get by without it.
std::string wav(uint32_t byteRate, uint32_t dataBytes, bool listChunkFirst) {
    std::string s = "RIFF";
    put32(s, 0);
    s += "WAVE";
    if (listChunkFirst) {
        s += "LIST";
        put32(s, 3); // odd size: padded to 4
        s += "abc";
        s.push_back('\0');
    }
    s += "fmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 2);
    // Sample rate: a frame is 2 channels x 2 bytes = 4 bytes, so 176400 bytes/s gives 44100 Hz.
    put32(s, byteRate / 4);
    put32(s, byteRate);
    put16(s, 4);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

// One Ogg page holding `packet`, with the given granule position.
std::string oggPage(const std::string& packet, uint64_t granule) {
    std::string s = "OggS";
    s.push_back('\0');
    s.push_back('\0');
    put64(s, granule);
    put32(s, 1);
    put32(s, 0);
    put32(s, 0);
    s.push_back(static_cast<char>(1)); // one segment
    // The segment's size is a single byte, and 255 would mean that the packet goes on, so packets
    // must stay below 255 bytes.
    s.push_back(static_cast<char>(packet.size()));
    return s + packet;
}

// Vorbis identification header for two channels; the three bit rates are left at 0, and only the
// sample rate matters for the length.
std::string vorbisId(uint32_t rate) {
    std::string p = "\x01vorbis";
    put32(p, 0);
    p.push_back(2);
    put32(p, rate);
    put32(p, 0);
    put32(p, 0);
    put32(p, 0);
    p.push_back(static_cast<char>(0xb8));
    p.push_back(1);
    return p;
}

// Opus granules count at 48 kHz and include preSkip samples that are not heard, which a reader has
// to subtract.
std::string opusHead(uint16_t preSkip) {
    std::string p = "OpusHead";
    p.push_back(1);
    p.push_back(2);
    put16(p, preSkip);
    put32(p, 48000);
    put16(p, 0);
    p.push_back(0);
    return p;
}

TEST_F(AudioClipTest, LengthsFromHeaders) {
    struct Case {
        const char* file;
        std::string bytes;
        double seconds;
    };
    // By hand: 4000 / 16000 = 0.25 s with a chunk to skip first; 88200 / 44100 = 2 s, from the
    // last page and not the one at 1000; (48312 - 312) / 48000 = 1 s.
    const Case cases[] = {
        {"a.wav", wav(176400, 176400 * 2, false), 2.0},
        {"b.wav", wav(16000, 4000, true), 0.25},
        {"c.ogg", oggPage(vorbisId(44100), 0) + oggPage("x", 1000) + oggPage("y", 88200), 2.0},
        {"d.ogg", oggPage(opusHead(312), 0) + oggPage("y", 48000 + 312), 1.0},
    };
    for (const Case& c : cases) {
        auto len = engine::AudioClip::readLength(writeFile(c.file, c.bytes));
        ASSERT_TRUE(len) << c.file;
        EXPECT_NEAR(*len, c.seconds, 1e-9) << c.file;
    }
}

TEST_F(AudioClipTest, FilesThatAreNotSoundAreRefused) {
    // Twenty bytes end right after the "fmt " chunk's size, so its body is absent.
    std::string truncatedWav = wav(16000, 100, false).substr(0, 20);
    std::string noData = wav(16000, 0, false);
    // With no samples, the last 8 bytes are the "data" tag and its size; the format chunk before
    // them stays whole.
    noData.resize(noData.size() - 8); // drop the data chunk header
    // The last case is an Ogg page with a codec header that is neither Vorbis nor Opus, so the
    // container alone must not be enough.
    const std::pair<const char*, std::string> cases[] = {
        {"empty.wav", ""},
        {"text.wav", "hello, I am not a sound"},
        {"short.wav", truncatedWav},
        {"nodata.wav", noData},
        {"speex.ogg", oggPage("Speex   xxxxxxxxxxxxxxxxxxxxxx", 0)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(engine::AudioClip::readLength(writeFile(name, bytes))) << name;
    // A path with no file behind it has to give an empty result too.
    EXPECT_FALSE(engine::AudioClip::readLength(tempDir() / "absent.wav"));
}

} // namespace
