// Sound playback bookkeeping per source.
#include "engine/audio_source.hpp"

#include <algorithm>

namespace engine {

void AudioSource::Play() {
    // Ends everything this source is playing, one-shots included, even when clip is null.
    Stop();
    if (clip) PlayOneShot(clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
    if (!c) return;
    uint64_t id = Audio().Play(*c, volume * volumeScale);
    // An id of 0 is not tracked. The scale is kept so that OnFrame can recompute the loudness.
    if (id) playing_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
    for (auto& p : playing_) Audio().Stop(p.id);
    playing_.clear();
}

bool AudioSource::IsPlaying() const {
    return std::any_of(playing_.begin(), playing_.end(), [](const Playing& p) { return Audio().IsPlaying(p.id); });
}

void AudioSource::OnFrame() {
    // Finished sounds are dropped first; the rest follow the current volume, so 0.5 with a scale
    // of 0.5 plays at 0.25.
    std::erase_if(playing_, [](const Playing& p) { return !Audio().IsPlaying(p.id); });
    for (auto& p : playing_) Audio().SetVolume(p.id, volume * p.scale);
}

}  // namespace engine
