#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The decoded chunk of a clip, decoded on first use; null when it cannot be decoded.
Mix_Chunk* chunkOf(AudioClip& clip) {
    if (!clip.backendData) {
        // The stream is closed here rather than by the mixer, which does not close it when
        // the file is not a sound it can decode.
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* rw = SDL_RWFromFile(clip.file().string().c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!chunk) {
            logf("audio: cannot decode {}: {}", clip.file().string(), Mix_GetError());
            // Remember the failure so that every play does not retry and log again.
            clip.backendData = std::shared_ptr<void>(static_cast<void*>(nullptr), [](void*) {});
            return nullptr;
        }
        clip.backendData =
            std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    }
    return static_cast<Mix_Chunk*>(clip.backendData.get());
}
} // namespace

MixerAudioBackend::~MixerAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (!subsystemHeld_)
        return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

bool MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        // Leave SDL as found: when nothing else uses it, SDL_Quit also frees its error buffers.
        if (SDL_WasInit(0) == 0)
            SDL_Quit();
        return false;
    }
    subsystemHeld_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // SDL's audio stays initialised until this back end goes: quitting it now would stop
        // its device hot-plug thread, which sleeps in steps of 100 ms, and wait for it.
        error = Mix_GetError();
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

int MixerAudioBackend::startVoice(AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk)
        return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0)
        return -1;
    Mix_Volume(channel, mixVolume(volume));
    voices_[channel] = chunk;
    return channel;
}

void MixerAudioBackend::setVoice(int voice, float volume, bool /*loop*/) {
    // SDL_mixer cannot change the loop count of a playing channel; AudioSystem stops a
    // source that stops looping once its clip has run out.
    auto it = voices_.find(voice);
    if (it != voices_.end() && Mix_Playing(voice) && Mix_GetChunk(voice) == it->second)
        Mix_Volume(voice, mixVolume(volume));
}

void MixerAudioBackend::stopVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    if (Mix_Playing(voice) && Mix_GetChunk(voice) == it->second)
        Mix_HaltChannel(voice);
    voices_.erase(it);
}

void MixerAudioBackend::playOneShot(AudioClip& clip, float volume) {
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk)
        return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0)
        return;
    Mix_Volume(channel, mixVolume(volume));
    voices_.erase(channel); // whatever voice had this channel has ended
}

} // namespace engine
