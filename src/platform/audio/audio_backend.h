#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/audio/audio_clip.h"

namespace sky {

using VoiceId = std::uint32_t;  // 0: no voice

struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;  // playback speed: 2 is an octave up and twice as short
    bool loop = false;
};

// Where sound goes: a device (SDL2_mixer) or a recorder (headless). Clips outlive the voices
// that play them.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice; 0 when nothing can play.
    virtual VoiceId play(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void update(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void setMasterVolume(float volume) = 0;
    // Real seconds since the last call, for a backend with no device clock.
    virtual void advance(float /*seconds*/) {}
    // Files the backend reads itself beyond WAV (OGG through the mixer); nullopt with `error`.
    virtual std::optional<AudioClip> decode(const std::string& path, std::string& error) {
        error = "this sound backend reads WAV files only: " + path;
        return std::nullopt;
    }
};

}  // namespace sky
