// Plays sounds through the audio service; its volume applies to what it is playing.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/services.hpp"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;

    void Play();  // the clip, replacing what this source played with Play
    void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;

    void OnFrame() override;  // applies the volume
    void OnHide() override { Stop(); }

private:
    struct Playing {
        uint64_t id;
        float scale;
    };
    std::vector<Playing> playing_;
};

}  // namespace engine
