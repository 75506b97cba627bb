#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/audio/audio_backend.h"
#include "platform/audio/software_mixer.h"

namespace sky {

// Window mode: SDL2_mixer owns the device and decodes OGG; our mixer feeds it through the music
// hook, so every voice has its own pitch. The device thread and the game share the mixer under
// a lock held only for a few instructions on the game's side.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the device; falls back to SDL's dummy driver when there is no sound device.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;

    VoiceId play(const AudioClip& clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void update(VoiceId voice, const VoiceSettings& settings) override;
    bool isPlaying(VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    std::optional<AudioClip> decode(const std::string& path, std::string& error) override;

    // The loudest sample (0 to 1) the device has taken since the last call: a level meter.
    float takePeak() { return peak_.exchange(0.0f); }

    static constexpr int kRate = 44100;

private:
    MixerAudioBackend() = default;
    static void feed(void* self, unsigned char* stream, int bytes);

    mutable std::mutex lock_;
    SoftwareMixer mixer_{kRate};
    std::atomic<float> peak_{0.0f};
};

}  // namespace sky
