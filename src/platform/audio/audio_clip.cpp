#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

namespace sky {

std::optional<AudioClip> loadWav(const std::string& path, std::string& error) {
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const int channels = format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, channels,
                          format.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    std::vector<Uint8> buffer(std::size_t(bytes) * std::max(cvt.len_mult, 1));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const std::size_t outBytes = cvt.needed ? std::size_t(cvt.len_cvt) : bytes;
    AudioClip clip;
    clip.sampleRate = format.freq;
    clip.channels = channels;
    clip.samples.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(std::int16_t));
    return clip;
}

}  // namespace sky
