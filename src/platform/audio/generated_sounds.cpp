/*
 * Synthesises the game's sounds as mono float samples and turns them into 16-bit clips. A recipe
 * function fills a buffer from sines, noise and plucked tones without minding the overall level,
 * and finish() then scales the loudest sample to the recipe's peak. bakedOrGeneratedSound()
 * prefers a WAV made earlier and falls back to generateSound(). The noise starts from a fixed
 * state in each recipe that uses it, so a sound comes out the same each time.
 */
#include "platform/audio/generated_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <numbers>
#include <vector>

#include "platform/core/logger.h"
#include "platform/core/paths.h"

namespace sky {

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

Samples silence(float seconds) {
    return Samples(std::size_t(seconds * kRate), 0.0f);
}
float timeAt(std::size_t i) {
    return float(i) / kRate;
}
float sine(float hz, float t) {
    return std::sin(kTwoPi * hz * t);
}

// A sine made by turning a phasor a fixed angle each sample: the music needs millions of
// samples and is made when first played, so this must be cheap.
class Oscillator {
public:
    // The cosine and sine of one sample's turn are worked out once here, so next() needs only
    // multiplications and additions.
    explicit Oscillator(float hz)
        : stepCos_(std::cos(double(kTwoPi) * hz / kRate)),
          stepSin_(std::sin(double(kTwoPi) * hz / kRate)) {}
    float next() {
        const float out = float(sin_);
        // Angle addition: both new values need both old ones, so the cosine waits in `c` until the
        // sine is done. Doubles keep the rounding error small over the 88200 steps of a music bar.
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
        return out;
    }

private:
    double stepCos_, stepSin_;
    double cos_ = 1.0, sin_ = 0.0;
};

// Falls to about 0.37 after `seconds` and to about 0.05 after three times that.
float decay(float t, float seconds) {
    return std::exp(-t / seconds);
}
// Equal temperament: 12 semitones double the frequency, so 3 gives about 523 Hz and -12 gives 220
// Hz.
float noteHz(int semitonesFromA4) {
    return 440.0f * std::exp2(semitonesFromA4 / 12.0f);
}

// Repeatable white noise in [-1, 1].
class Noise {
public:
    float next() {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so they are dropped. The 24 left fit a
        // float exactly and map 0 to -1 and the largest value to just under 1.
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_ = 22222u;
};

// Adds a plucked tone (soft attack, exponential decay) starting at `start` seconds. In a loop
// the tail wraps round to the start, so the seam is silent.
void pluck(Samples& s, float start, float hz, float amp, float decaySeconds, float brightness,
           bool loop = false) {
    const std::size_t first = std::size_t(start * kRate);
    // After seven decay times the envelope is below a thousandth of `amp`, so the tone can end
    // there unheard.
    const std::size_t length = std::size_t(7 * decaySeconds * kRate);
    // The factor for one sample, so that the envelope needs no exp() inside the loop.
    const float fall = std::exp(-1.0f / (decaySeconds * kRate));
    Oscillator root(hz), second(2 * hz), third(3 * hz);
    float envelope = amp;
    for (std::size_t j = 0; j < length; ++j, envelope *= fall) {
        const std::size_t i = loop ? (first + j) % s.size() : first + j;
        // Without `loop`, a tone longer than the buffer is cut at its end.
        if (i >= s.size()) break;
        // A 4 ms ramp from zero, about 176 samples, keeps the start from clicking.
        const float attack = std::min(1.0f, timeAt(j) / 0.004f);
        const float tone = root.next() + brightness * (second.next() + 0.5f * third.next());
        s[i] += attack * envelope * tone;
    }
}

AudioClip finish(std::string_view name, Samples s, float peak) {
    // The floor avoids dividing by zero when the buffer is silent.
    float loudest = 1e-6f;
    for (float v : s)
        loudest = std::max(loudest, std::abs(v));
    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = kRate;
    clip.channels = 1;
    clip.samples.reserve(s.size());
    for (float v : s)
        clip.samples.push_back(std::int16_t(v / loudest * peak * 32767.0f));
    return clip;
}

Samples click() {
    Samples s = silence(0.05f);
    Noise noise;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeAt(i);
        s[i] = sine(1800, t) * decay(t, 0.008f) + 0.3f * noise.next() * decay(t, 0.002f);
    }
    return s;
}

// Inharmonic partials, as a struck metal plate rings.
Samples clank() {
    Samples s = silence(0.7f);
    // Each row is frequency in Hz, amplitude and decay in seconds; the higher partials are quieter
    // and die sooner.
    constexpr float kPartials[][3] = {{523, 1.0f, 0.30f},
                                      {1187, 0.6f, 0.22f},
                                      {1832, 0.45f, 0.16f},
                                      {2630, 0.3f, 0.10f},
                                      {3390, 0.2f, 0.06f}};
    Noise noise;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeAt(i);
        float v = 0.5f * noise.next() * decay(t, 0.004f);
        for (const auto& p : kPartials)
            v += p[1] * sine(p[0], t) * decay(t, p[2]);
        s[i] = v;
    }
    return s;
}

Samples coin() {
    Samples s = silence(0.45f);
    pluck(s, 0.0f, noteHz(14), 0.8f, 0.05f, 0.3f);   // B5
    // Seven decays of 0.12 s would run past the 0.45 s buffer, so pluck() cuts this tone short.
    pluck(s, 0.07f, noteHz(19), 1.0f, 0.12f, 0.3f);  // E6
    return s;
}

// A rising major arpeggio with a held top note.
Samples cheer() {
    Samples s = silence(0.9f);
    constexpr int kNotes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        pluck(s, 0.08f * i, noteHz(kNotes[i]), 0.7f, i == 3 ? 0.3f : 0.15f, 0.4f);
    pluck(s, 0.24f, noteHz(22), 0.25f, 0.3f, 0.0f);  // G6 sparkle
    return s;
}

// Noise through a low-pass filter whose cutoff sweeps up and down with the swell.
Samples whoosh() {
    constexpr float kSeconds = 0.7f;
    Samples s = silence(kSeconds);
    Noise noise;
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float swell = std::sin(std::numbers::pi_v<float> * timeAt(i) / kSeconds);
        const float cutoff = 200.0f + 2500.0f * swell;
        // One-pole filter weight for this cutoff: about 0.03 at 200 Hz and 0.32 at 2700 Hz. It is
        // worked out per sample because the cutoff moves.
        const float k = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        low += k * (noise.next() - low);
        s[i] = low * swell * swell;
    }
    return s;
}

// Rumbling brown noise over a falling sub tone.
Samples explosion() {
    Samples s = silence(1.6f);
    Noise noise;
    float brown = 0.0f, phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeAt(i);
        // A leaky sum: the 0.98 lets old noise fade, so the value cannot wander off.
        brown = 0.98f * brown + 0.1f * noise.next();
        // The phase is summed step by step because the frequency changes, from 70 Hz down to 35 Hz
        // at one second, and then stays there.
        phase += kTwoPi * (70.0f - 35.0f * std::min(t, 1.0f)) / kRate;
        s[i] = brown * decay(t, 0.45f) + 0.8f * std::sin(phase) * decay(t, 0.35f);
    }
    return s;
}

// Whole cycles of every frequency in exactly one second, so the loop has no seam.
Samples engine() {
    Samples s = silence(1.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeAt(i);
        float v = 0.0f;
        for (int k = 1; k <= 8; ++k)
            v += sine(55.0f * k, t) / float(k);
        // The 6 Hz and 3 Hz wobbles are whole numbers too; a rate such as 2.5 Hz would break the
        // seam.
        s[i] = v * (0.85f + 0.15f * sine(6.0f, t)) + 0.2f * sine(110.0f, t) * sine(3.0f, t);
    }
    return s;
}

// Eight seconds at 120 beats a minute: A minor, F, C, G; pads, a pulsing bass, a soft arpeggio.
Samples music() {
    constexpr float kBar = 2.0f;
    Samples s = silence(4 * kBar);
    constexpr int kChords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};  // from A4
    for (int bar = 0; bar < 4; ++bar) {
        const float start = bar * kBar;
        const std::size_t first = std::size_t(start * kRate),
                          last = std::size_t((start + kBar) * kRate);
        std::vector<Oscillator> tones;
        // Each chord note gives two tones, first an octave lower, then at pitch; the mix below
        // tells them apart by even and odd index.
        for (int note : kChords[bar]) {
            tones.emplace_back(noteHz(note - 12));
            tones.emplace_back(noteHz(note));
        }
        for (std::size_t i = first; i < last; ++i) {
            const float t = timeAt(i) - start;
            // Rises over 0.3 s and falls over the last 0.05 s of the bar, so neither a chord
            // change nor the loop's seam clicks.
            const float fade = std::min({1.0f, t / 0.3f, (kBar - t) / 0.05f});
            float pad = 0.0f;
            for (std::size_t k = 0; k < tones.size(); ++k)
                pad += (k % 2 ? 0.3f : 1.0f) * tones[k].next();
            s[i] += 0.12f * fade * pad;
        }
        // The root three octaves down, 55 Hz in the first bar. The last note starts at 7.75 s and
        // rings for 0.84 s, so its tail wraps into the start of the loop.
        for (int eighth = 0; eighth < 8; ++eighth)
            pluck(s, start + eighth * 0.25f, noteHz(kChords[bar][0] - 36), 0.35f, 0.12f, 0.5f,
                  true);
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
            pluck(s, start + sixteenth * 0.125f, noteHz(kChords[bar][sixteenth % 3] + 12), 0.08f,
                  0.08f, 0.2f, true);
    }
    return s;
}

struct Recipe {
    std::string_view name;
    Samples (*make)();
    float peak;
};
// A new sound needs its name in kGeneratedSounds as well, since bakedOrGeneratedSound() turns away
// names missing from that list.
constexpr Recipe kRecipes[] = {{"click", click, 0.5f},   {"clank", clank, 0.7f},
                               {"coin", coin, 0.6f},     {"cheer", cheer, 0.6f},
                               {"whoosh", whoosh, 0.6f}, {"explosion", explosion, 0.9f},
                               {"engine", engine, 0.5f}, {"music", music, 0.5f}};

}  // namespace

std::optional<AudioClip> generateSound(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return finish(name, r.make(), r.peak);
    return std::nullopt;
}

std::string bakedSoundsDir() {
    return executableDir() + "/sounds";
}

std::optional<AudioClip> bakedOrGeneratedSound(std::string_view name, const std::string& bakedDir) {
    // Checked before the disk, so other names never become a path here.
    if (std::find(std::begin(kGeneratedSounds), std::end(kGeneratedSounds), name) ==
        std::end(kGeneratedSounds))
        return std::nullopt;
    const std::string path = bakedDir + "/" + std::string(name) + ".wav";
    std::string error;
    if (std::filesystem::exists(path)) {
        std::optional<AudioClip> baked = loadWav(path, error);
        // A file of another rate or channel count, or an empty one, is not used; the sound is made
        // again instead.
        if (baked && baked->sampleRate == kRate && baked->channels == 1 &&
            !baked->samples.empty()) {
            baked->name = std::string(name);
            return baked;
        }
        logWarning("sound " + std::string(name) + ": " + path +
                   " is not a clip the game made; making it again");
    }
    return generateSound(name);
}

}  // namespace sky
