#pragma once

#include <array>
#include <cstdint>

#include "platform/audio/audio_backend.h"

namespace sky {

// Mixes up to kVoices clips into 16-bit stereo, resampling each by its pitch (and its own
// sample rate) with linear interpolation. Fixed storage: mixing never allocates, so it can run
// on the device's thread.
class SoftwareMixer {
public:
    static constexpr int kVoices = 32;

    explicit SoftwareMixer(int outputRate) : outputRate_(outputRate) {}

    VoiceId play(const AudioClip& clip, const VoiceSettings& settings);
    void stop(VoiceId voice);
    void update(VoiceId voice, const VoiceSettings& settings);
    bool isPlaying(VoiceId voice) const;
    void setMasterVolume(float volume) { master_ = volume; }

    // Writes `frames` stereo frames (interleaved left, right).
    void mix(std::int16_t* out, int frames);

private:
    struct Voice {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        VoiceSettings settings;
        double position = 0.0;  // in the clip's frames
    };
    Voice* find(VoiceId id);
    float sampleAt(const Voice& v, std::size_t frame, int channel) const;
    bool mixVoice(Voice& v, float* left, float* right);

    int outputRate_;
    std::array<Voice, kVoices> voices_{};
    VoiceId next_ = 1;
    float master_ = 1.0f;
};

}  // namespace sky
