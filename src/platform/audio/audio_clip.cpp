/*
 * Loads WAV files through SDL as 16-bit samples and writes such samples back out as WAV. loadWav
 * keeps the sample rate and converts the sample format and channel count; saveWav writes the
 * header field by field, then the samples.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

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
    // Mono stays mono; anything with more channels becomes stereo.
    const int channels = format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, channels,
                          format.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 8-bit samples made
    // 16-bit take twice the bytes.
    std::vector<Uint8> buffer(std::size_t(bytes) * std::max(cvt.len_mult, 1));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // len_cvt is filled in by the conversion, so without one the loaded size counts.
    const std::size_t outBytes = cvt.needed ? std::size_t(cvt.len_cvt) : bytes;
    AudioClip clip;
    clip.sampleRate = format.freq;
    clip.channels = channels;
    clip.samples.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(clip.samples.data(), buffer.data(), clip.samples.size() * sizeof(std::int16_t));
    return clip;
}

namespace {

// WAV numbers are little-endian whatever the machine.
void putLittle(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(char(value >> (8 * i) & 0xFF));
}

}  // namespace

bool saveWav(const std::string& path, const AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = std::uint32_t(clip.samples.size() * 2);
    const std::uint32_t channels = std::uint32_t(clip.channels);
    const std::uint32_t rate = std::uint32_t(clip.sampleRate);
    out.write("RIFF", 4);
    // 36 is the header after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's head.
    putLittle(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittle(out, 16, 4);  // the format chunk's size
    putLittle(out, 1, 2);   // PCM
    putLittle(out, channels, 2);
    putLittle(out, rate, 4);
    // Bytes per second: 44100 Hz stereo gives 176400.
    putLittle(out, rate * channels * 2, 4);
    putLittle(out, channels * 2, 2);
    putLittle(out, 16, 2);
    out.write("data", 4);
    putLittle(out, dataBytes, 4);
    for (std::int16_t sample : clip.samples)
        putLittle(out, std::uint16_t(sample), 2);
    // Flushed first so that a failed write shows in the result; a failed open shows there too.
    out.flush();
    return bool(out);
}

}  // namespace sky
