#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace sky {

// One play request as the headless backend saw it.
struct PlayedSound {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float masterVolume = 1.0f;  // when it started
    double at = 0.0;            // real seconds since the backend started
    bool audible() const { return volume * masterVolume > 0.0f; }
};

// The headless backend: plays nothing, records every play and keeps each voice "playing" for
// its clip's length (divided by its pitch), counted in real frame time.
class NullAudioBackend : public AudioBackend {
public:
    VoiceId play(const AudioClip& clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void update(VoiceId voice, const VoiceSettings& settings) override;
    bool isPlaying(VoiceId voice) const override;
    void setMasterVolume(float volume) override { master_ = volume; }
    void advance(float seconds) override;

    const std::vector<PlayedSound>& played() const { return played_; }
    // Plays of a clip that could be heard (volume and master volume above 0).
    int heardCount(std::string_view clip) const;
    // The loudness a playing voice has now (its volume times the master volume); 0 if stopped.
    float loudness(VoiceId voice) const;
    // The loudness of the loudest voice playing a clip now; 0 if none plays it.
    float loudnessOf(std::string_view clip) const;
    void clear() { played_.clear(); }

private:
    struct Voice {
        VoiceId id;
        const AudioClip* clip;
        float length;
        float position;
        VoiceSettings settings;
    };
    const Voice* find(VoiceId id) const;

    std::vector<Voice> voices_;
    std::vector<PlayedSound> played_;
    VoiceId next_ = 1;
    float master_ = 1.0f;
    double clock_ = 0.0;
};

}  // namespace sky
