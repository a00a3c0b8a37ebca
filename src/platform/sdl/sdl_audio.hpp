// Sound through SDL2_mixer; without an audio device the game goes on silently (logged once).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/services.hpp"

namespace platform {

class SdlAudio final : public engine::AudioService {
public:
    // Sounds are read from `files` (the resource store's, which on Android reads the APK).
    explicit SdlAudio(engine::AssetFiles& files);
    ~SdlAudio() override;
    bool Ok() const { return open_; }
    uint64_t Play(const engine::AudioClip& clip, float volume) override;
    void SetVolume(uint64_t playback, float volume) override;
    bool IsPlaying(uint64_t playback) const override;
    void Stop(uint64_t playback) override;

private:
    Mix_Chunk* Chunk(const engine::AudioClip& clip);
    // A playback id holds the channel and a count of uses of that channel.
    static uint64_t Id(int channel, uint32_t use) {
        return (static_cast<uint64_t>(use) << 16) | static_cast<uint64_t>(channel + 1);
    }
    bool Current(uint64_t id, int& channel) const;
    engine::AssetFiles& files_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint32_t> uses_;
};

}  // namespace platform
