// The two kinds of named sound the audio player keeps apart: each has its own volume factor and
// its own on/off switch.
#pragma once

namespace Tankorb {

enum class AudioType {
    Sound = 0,
    Music = 1,
};

} // namespace Tankorb
