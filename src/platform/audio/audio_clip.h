#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky {

// Sound as 16-bit PCM, interleaved when it has two channels.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

// Reads a WAV file into 16-bit PCM at its own rate; nullopt with `error` set when it cannot.
std::optional<AudioClip> loadWav(const std::string& path, std::string& error);
// Writes a clip as a 16-bit PCM WAV file; false when it cannot.
bool saveWav(const std::string& path, const AudioClip& clip);

}  // namespace sky
