// Channels of SDL2_mixer; a playback id stays valid only while its channel plays that sound.
#include "platform/sdl/sdl_audio.hpp"

#include <algorithm>

namespace platform {

namespace {
constexpr int kChannels = 16;
}

// On failure `open_` stays false and `uses_` empty, so Play and Current test `open_` before they
// index it.
SdlAudio::SdlAudio(engine::AssetFiles& files) : files_(files) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log(std::string("No audio device could be opened (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    Mix_AllocateChannels(kChannels);
    uses_.assign(kChannels, 0);
    open_ = true;
}

// Playback stops before the chunks it reads are freed, and they are freed while the mixer is still
// open.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

Mix_Chunk* SdlAudio::Chunk(const engine::AudioClip& clip) {
    const std::string& key = clip.file;
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    auto in = key.empty() ? nullptr : files_.Open(key);
    std::optional<std::string> bytes = in ? engine::ReadAll(*in) : std::nullopt;
    // The chunk is decoded in full here, so the bytes need not outlive the call.
    Mix_Chunk* c = bytes ? Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1) : nullptr;
    if (!c) engine::Log("Sound " + clip.path + " could not be loaded");
    // A failure is kept as null too, so a missing sound is read and logged once, not at each Play.
    chunks_[key] = c;
    return c;
}

uint64_t SdlAudio::Play(const engine::AudioClip& clip, float volume) {
    if (!open_) return 0;
    Mix_Chunk* c = Chunk(clip);
    if (!c) return 0;
    // -1 takes a free channel; when all are busy the call fails and the sound is dropped with id
    // 0.
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch < 0 || ch >= kChannels) return 0;
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Counting up first makes the old id of this channel stale. The third use of channel 2 gives
    // (3 << 16) | 3 = 196611.
    return Id(ch, ++uses_[static_cast<size_t>(ch)]);
}

// Undoes Id: 196611 gives channel 3 - 1 = 2 and use 3, which matches until Play takes that channel
// again. A sound that has ended still matches, hence IsPlaying also asks the mixer.
bool SdlAudio::Current(uint64_t id, int& channel) const {
    if (!open_ || id == 0) return false;
    channel = static_cast<int>(id & 0xFFFF) - 1;
    if (channel < 0 || channel >= kChannels) return false;
    return uses_[static_cast<size_t>(channel)] == static_cast<uint32_t>(id >> 16);
}

void SdlAudio::SetVolume(uint64_t playback, float volume) {
    int ch;
    if (Current(playback, ch)) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlAudio::IsPlaying(uint64_t playback) const {
    int ch;
    return Current(playback, ch) && Mix_Playing(ch) != 0;
}

void SdlAudio::Stop(uint64_t playback) {
    int ch;
    if (Current(playback, ch)) Mix_HaltChannel(ch);
}

}  // namespace platform
