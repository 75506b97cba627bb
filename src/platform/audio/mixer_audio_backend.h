#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/software_mixer.h"

namespace sky {

// Window mode: SDL2_mixer owns the device and decodes OGG; our mixer feeds it through the music
// hook, so every voice has its own pitch. The device thread and the game share the mixer under
// a lock held only for a few instructions on the game's side.
//
// The device opens on a thread of its own: a sound server can take a tenth of a second to
// answer, and the game's first frame need not wait for it. Voices started before it is open
// are heard from their start once it is.
class MixerAudioBackend : public AudioBackend {
public:
    // Starts SDL's audio and the opening of the device, which falls back to SDL's dummy driver
    // when there is no sound device; nullptr (with the reason) when SDL's audio cannot start.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;

    // Waits until the device has opened; false, with the reason, when not even the dummy
    // driver would open.
    bool waitForDevice(std::string& error);
    // Says once, as soon as it is known, that no device opened; from then on keeps the voices
    // moving in real time, unheard, so that sounds still end.
    void advance(float seconds) override;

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
    void openDevice();  // by opener_
    // Takes the opener's end once it is done (or, with `wait`, until it is); true when it was.
    // Where the device has no threads the opener was deferred, and opens the device here.
    bool settle(bool wait);

    std::future<void> opener_;
    std::atomic<bool> openerDone_{false};
    bool deviceOpen_ = false;  // read once the opener is joined
    std::string deviceError_;  // the same
    bool failureReported_ = false;
    std::array<std::int16_t, 2 * 512> unheard_{};

    mutable std::mutex lock_;
    SoftwareMixer mixer_{kRate};
    std::atomic<float> peak_{0.0f};
};

}  // namespace sky
