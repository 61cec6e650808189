/*
 * Works out how long a sound lasts from the bytes of its file. readLength() measures the file,
 * checks the first four bytes and hands the open stream to the WAV or the Ogg reader. Both fetch
 * small pieces through readBytes(), which may return fewer bytes than asked, so they check the
 * size before they parse. A file that does not fit the expected layout gives an empty result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {
uint32_t le32(const unsigned char* p) {
    // Each byte is widened before the shift, since a top byte of 0x80 or more would overflow a
    // signed int. The bytes 44 AC 00 00 give 0xAC44 = 44100.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint64_t le64(const unsigned char* p) {
    return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32);
}

std::vector<unsigned char> readBytes(std::ifstream& in, std::streamoff offset, size_t count) {
    std::vector<unsigned char> bytes(count);
    // A short read leaves the stream in a failed state; without clear() the next read would fetch
    // nothing.
    in.clear();
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// RIFF/WAVE: length = data bytes / byte rate (from the "fmt " chunk).
std::optional<double> wavLength(std::ifstream& in, std::streamoff size) {
    auto head = readBytes(in, 0, 12);
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::streamoff at = 12;
    uint32_t byteRate = 0;
    std::optional<uint32_t> dataSize;
    while (at + 8 <= size && (!dataSize || byteRate == 0)) {
        auto chunk = readBytes(in, at, 8);
        if (chunk.size() < 8)
            break;
        uint32_t length = le32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            auto fmtBytes = readBytes(in, at + 8, 16);
            if (fmtBytes.size() < 16)
                return std::nullopt;
            byteRate = le32(fmtBytes.data() + 8);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            // A streamed file may leave the size open (0xFFFFFFFF): use what the file holds.
            std::streamoff available = size - (at + 8);
            dataSize = static_cast<uint32_t>(
                std::min<std::streamoff>(length, std::max<std::streamoff>(available, 0)));
        }
        // Chunks are padded to an even size: one at 36 with length 5 ends at 49, and the next
        // starts at 50.
        at += 8 + static_cast<std::streamoff>(length) + (length & 1);
    }
    if (!dataSize || byteRate == 0)
        return std::nullopt;
    // 88200 data bytes at 176400 bytes per second give 0.5 s.
    return static_cast<double>(*dataSize) / byteRate;
}

// Ogg: the identification header of the first packet gives the rate (Vorbis) or the pre-skip
// (Opus, always 48 kHz); the granule position of the last page gives the sample count.
std::optional<double> oggLength(std::ifstream& in, std::streamoff size) {
    // Room for the largest page header, 27 fixed bytes plus up to 255 segment sizes, and for the
    // start of the packet behind it.
    auto first = readBytes(in, 0, 27 + 255 + 32);
    if (first.size() < 28 || std::memcmp(first.data(), "OggS", 4) != 0)
        return std::nullopt;
    size_t segments = first[26];
    size_t packet = 27 + segments;
    if (first.size() < packet + 19)
        return std::nullopt;
    const unsigned char* p = first.data() + packet;
    double rate = 0.0;
    uint64_t preSkip = 0;
    if (p[0] == 0x01 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        rate = le32(p + 12);
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        rate = 48000.0;
        preSkip = le16(p + 10);
    } else {
        return std::nullopt;
    }
    if (rate <= 0.0)
        return std::nullopt;
    // The last page starts within the last 64 KiB (a page is at most ~64 KiB).
    std::streamoff tailStart = std::max<std::streamoff>(0, size - 65536);
    auto tail = readBytes(in, tailStart, static_cast<size_t>(size - tailStart));
    // Searches backwards, so the first match is the one nearest the end. The 14 bytes reach to the
    // end of the granule (offset 6, 8 bytes long). The index is unsigned, so the loop leaves at 0
    // before --i could wrap.
    for (size_t i = tail.size() >= 14 ? tail.size() - 14 : 0;; --i) {
        if (i + 14 <= tail.size() && std::memcmp(tail.data() + i, "OggS", 4) == 0) {
            uint64_t granule = le64(tail.data() + i + 6);
            if (granule == UINT64_MAX)
                return std::nullopt;
            // Opus with granule 96312 and pre-skip 312 has 96000 samples, so 2 s. A granule below
            // the pre-skip counts as 0 instead of wrapping.
            return static_cast<double>(granule > preSkip ? granule - preSkip : 0) / rate;
        }
        if (i == 0)
            break;
    }
    return std::nullopt;
}
} // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, double lengthSeconds)
    : name_(std::move(name)), file_(std::move(file)), length_(lengthSeconds) {}

std::optional<double> AudioClip::readLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0)
        return std::nullopt;
    auto magic = readBytes(in, 0, 4);
    if (magic.size() < 4)
        return std::nullopt;
    if (std::memcmp(magic.data(), "RIFF", 4) == 0)
        return wavLength(in, size);
    if (std::memcmp(magic.data(), "OggS", 4) == 0)
        return oggLength(in, size);
    return std::nullopt;
}

} // namespace engine
