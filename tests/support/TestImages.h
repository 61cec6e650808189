// Small pictures written by the tests themselves (through SDL2_image), for the image decoder
// and the interface pass: PNG and JPEG files of given RGBA pixels, top row first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Writes `rgba` (width * height * 4 bytes, straight alpha, top row first) as a PNG; returns ""
// or why it could not.
std::string writePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<uint8_t>& rgba);
// The same as a JPEG of `quality` 0..100 (alpha dropped).
std::string writeJpeg(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgba, int quality = 95);
// The bytes of a file ("" when it cannot be read).
std::string readBytes(const std::filesystem::path& file);

} // namespace testsupport
