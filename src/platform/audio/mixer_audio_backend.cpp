#include "platform/audio/mixer_audio_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/logger.h"
#include "platform/time/background_work.h"

namespace sky {

namespace {

bool openMixer() {
    // No format changes allowed: SDL converts, so the mixer always writes 16-bit stereo at kRate.
    return Mix_OpenAudioDevice(MixerAudioBackend::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    // Subsystems are counted by SDL without a lock, so the count is taken here, on the game's
    // thread; the opener only opens devices and changes drivers.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->opener_ =
        std::async(backgroundLaunch(), &MixerAudioBackend::openDevice, backend.get());
    return backend;
}

void MixerAudioBackend::openDevice() {
    deviceOpen_ = openMixer();
    if (!deviceOpen_) {
        // No sound device: SDL's dummy driver keeps the game's sound running unheard.
        SDL_AudioQuit();
        deviceOpen_ = SDL_AudioInit("dummy") == 0 && openMixer();
        if (!deviceOpen_) deviceError_ = Mix_GetError();
    }
    if (deviceOpen_) Mix_HookMusic(&MixerAudioBackend::feed, this);
    // SDL keeps its error text per thread, and frees it only for threads of its own.
    SDL_TLSCleanup();
    openerDone_.store(true, std::memory_order_release);
}

bool MixerAudioBackend::settle(bool wait) {
    using namespace std::chrono_literals;
    if (opener_.valid() && (wait || openerDone_.load(std::memory_order_acquire) ||
                            opener_.wait_for(0s) == std::future_status::deferred))
        opener_.get();
    return !opener_.valid();
}

bool MixerAudioBackend::waitForDevice(std::string& error) {
    settle(true);
    error = deviceError_;
    return deviceOpen_;
}

void MixerAudioBackend::advance(float seconds) {
    if (!settle(false) || deviceOpen_) return;
    if (!failureReported_) {
        logError("no sound: the audio device did not open (" + deviceError_ + ")");
        failureReported_ = true;
    }
    const int frames = int(seconds * float(kRate));
    std::lock_guard<std::mutex> guard(lock_);
    for (int done = 0; done < frames; done += int(unheard_.size() / 2))
        mixer_.mix(unheard_.data(), std::min(frames - done, int(unheard_.size() / 2)));
}

MixerAudioBackend::~MixerAudioBackend() {
    settle(true);
    if (deviceOpen_) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::feed(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<MixerAudioBackend*>(self);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    {
        std::lock_guard<std::mutex> guard(backend->lock_);
        backend->mixer_.mix(samples, bytes / 4);
    }
    int loudest = 0;
    for (int i = 0; i < bytes / 2; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    const float peak = float(loudest) / 32768.0f;
    if (peak > backend->peak_.load(std::memory_order_relaxed))
        backend->peak_.store(peak, std::memory_order_relaxed);
}

VoiceId MixerAudioBackend::play(const AudioClip& clip, const VoiceSettings& settings) {
    std::lock_guard<std::mutex> guard(lock_);
    return mixer_.play(clip, settings);
}

void MixerAudioBackend::stop(VoiceId voice) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.stop(voice);
}

void MixerAudioBackend::update(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.update(voice, settings);
}

bool MixerAudioBackend::isPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> guard(lock_);
    return mixer_.isPlaying(voice);
}

void MixerAudioBackend::setMasterVolume(float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_.setMasterVolume(volume);
}

// SDL2_mixer converts what it reads to the device's format: 16-bit stereo at kRate.
std::optional<AudioClip> MixerAudioBackend::decode(const std::string& path, std::string& error) {
    if (!waitForDevice(error)) return std::nullopt;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = Mix_GetError();
        return std::nullopt;
    }
    AudioClip clip;
    clip.sampleRate = kRate;
    clip.channels = 2;
    clip.samples.resize(chunk->alen / sizeof(std::int16_t));
    std::memcpy(clip.samples.data(), chunk->abuf, clip.samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return clip;
}

}  // namespace sky
