/*
 * Plays voices as SDL_mixer chunks, decoded on first use and cached by file until Reset or
 * destruction. Two tables must agree: voices maps a voice to its channel, owner maps a channel
 * back to its voice. The mixer frees a channel by itself when a sound ends, so orders for one
 * voice go through ChannelOf, which checks both. If opening fails, Start returns early, the tables
 * stay empty and later orders find nothing to act on.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kFirstChannels = 32;

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64. The clamp matters because Mix_Volume takes a
// negative value as a query and sets nothing.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudioDevice::Impl {
    bool opened = false;
    bool allPaused = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by file; null when it would not decode
    struct Playing {
        int channel = -1;
        bool paused = false;
    };
    // An entry outlives its sound on the mixer; it goes at Stop, Finish or Reset.
    std::unordered_map<int, Playing> voices;
    // Which voice a channel was last given; a channel that finished on its own is reused,
    // and the voice that had it must not stop the newcomer.
    std::vector<int> owner;

    Mix_Chunk* Chunk(const VoiceStart& v) {
        // A cached null is returned as it is, so a file that failed is not decoded again.
        if (auto it = chunks.find(v.file); it != chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(v.file.c_str());
        // From now on ClipLibrary reports the clip as unplayable, and sources stop sending it
        // here.
        if (!chunk) ClipLibrary::MarkUnplayable(v.clip, Mix_GetError());
        chunks[v.file] = chunk;
        return chunk;
    }

    int PlayOn(Mix_Chunk* chunk, bool loop) {
        // Channel -1 asks for any free one; a loop count of -1 repeats forever and 0 plays once.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel busy: make room rather than drop the sound.
            int more = static_cast<int>(owner.size()) * 2;
            // Doubles the channels, 32 to 64 to 128, and owner grows with them so that any channel
            // number stays a valid index.
            Mix_AllocateChannels(more);
            owner.resize(more, 0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        return channel;
    }

    // The channel still belongs to this voice.
    int ChannelOf(int voice) const {
        auto it = voices.find(voice);
        if (it == voices.end()) return -1;
        int c = it->second.channel;
        // If voice 5 ended on channel 3 and voice 9 was then given it, owner[3] is 9 and voice 5
        // gets -1.
        return c >= 0 && c < static_cast<int>(owner.size()) && owner[c] == voice ? c : -1;
    }

    void Apply(int voice) {
        int c = ChannelOf(voice);
        if (c < 0) return;
        // Two separate pauses can hold a voice, and the channel resumes only when neither does.
        if (voices[voice].paused || allPaused) {
            Mix_Pause(c);
        } else {
            Mix_Resume(c);
        }
    }

    void Release(int voice) {
        int c = ChannelOf(voice);
        if (c >= 0) {
            Mix_HaltChannel(c);
            owner[c] = 0;
        }
        // The entry goes even when the channel already belongs to another voice.
        voices.erase(voice);
    }

    void FreeAll() {
        if (!opened) return;
        // Channels are halted before the chunks they read from are freed.
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        chunks.clear();
        voices.clear();
        std::fill(owner.begin(), owner.end(), 0);
    }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Str("audio: no audio device (", SDL_GetError(), "); sound is off"));
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(Str("audio: cannot open the audio device (", Mix_GetError(), "); sound is off"));
        // Undoes the steps above here, because the destructor does nothing unless opened is set.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    impl_->opened = true;
    Mix_AllocateChannels(kFirstChannels);
    impl_->owner.assign(kFirstChannels, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!impl_->opened) return;
    // Chunks are freed while the mixer is still open.
    impl_->FreeAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::opened() const {
    return impl_->opened;
}

int SdlAudioDevice::channelsPlaying() const {
    return impl_->opened ? Mix_Playing(-1) : 0;
}

void SdlAudioDevice::Start(const VoiceStart& v) {
    if (!impl_->opened) return;
    Mix_Chunk* chunk = impl_->Chunk(v);
    if (!chunk) return;
    int channel = impl_->PlayOn(chunk, v.loop);
    if (channel < 0) {
        Log::Warning(Str("audio: no mixer channel for \"", v.clip, "\" (", Mix_GetError(), ")"));
        return;
    }
    // A voice cut off by a reused channel simply goes quiet.
    impl_->owner[channel] = v.voice;
    // Both tables must be written before Apply, which finds the channel through them. PlayOn has
    // already started the sound, so volume and pause follow at once.
    impl_->voices[v.voice] = Impl::Playing{channel, v.paused};
    Mix_Volume(channel, MixVolume(v.volume));
    impl_->Apply(v.voice);
}

void SdlAudioDevice::Stop(int voice) {
    impl_->Release(voice);
}

void SdlAudioDevice::Finish(int voice) {
    impl_->Release(voice);
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    int c = impl_->ChannelOf(voice);
    if (c >= 0) Mix_Volume(c, MixVolume(volume));
}

void SdlAudioDevice::SetPaused(int voice, bool paused) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    it->second.paused = paused;
    impl_->Apply(voice);
}

void SdlAudioDevice::PauseAll(bool paused) {
    // Kept for later starts as well: Apply holds a voice that begins during a pause of everything.
    impl_->allPaused = paused;
    if (!impl_->opened) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        // Sources paused on their own stay paused.
        for (auto& [voice, playing] : impl_->voices) impl_->Apply(voice);
    }
}

void SdlAudioDevice::Reset() {
    impl_->FreeAll();
    impl_->allPaused = false;
    // The voice table is empty by now, so Apply could not reach the channels; the pause is lifted
    // from all of them directly.
    if (impl_->opened) Mix_Resume(-1);
}

}  // namespace engine
