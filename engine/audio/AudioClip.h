// A sound clip: a ".wav" or ".ogg" asset. Loading reads only the file's headers for the
// duration (RIFF/WAVE fmt+data chunks; Ogg Vorbis identification header and last granule), so
// headless runs never decode audio. The sound back end decodes the file when it first plays it
// and keeps the decoded form in backendData.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, double lengthSeconds);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The asset's name without folders and ending ("Sound_comeBack").
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] double length() const { return length_; }

    // The duration in seconds from the file's headers, or empty when the file is not a
    // readable WAV or Ogg Vorbis file.
    [[nodiscard]] static std::optional<double> readLength(const std::filesystem::path& file);

    // Opaque data of the sound back end (a decoded chunk); null until it plays.
    std::shared_ptr<void> backendData;

private:
    std::string name_;
    std::filesystem::path file_;
    double length_;
};

} // namespace engine
