/*
 * Mixes a fixed pool of voices into interleaved 16-bit stereo. play claims a free slot, and mix
 * asks mixVoice for each busy voice's share of an output frame; mixVoice reads two neighbouring
 * clip frames through sampleAt and moves the voice on. Id 0 marks a free slot, so stop and a
 * finished one-shot both reset theirs. Voices point at their clips, so a clip must outlive its
 * playback.
 */
#include "platform/audio/software_mixer.h"

#include <algorithm>
#include <cmath>

namespace sky {

SoftwareMixer::Voice* SoftwareMixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id && id != 0) return &v;
    return nullptr;
}

VoiceId SoftwareMixer::play(const AudioClip& clip, const VoiceSettings& settings) {
    // An empty clip is refused because looping voices take a remainder by the frame count.
    if (clip.frames() == 0) return 0;
    for (Voice& v : voices_)
        if (v.id == 0) {
            v = {next_++, &clip, settings, 0.0};
            // If the counter wraps, 0 is skipped, since it means both a free slot and a failed
            // play.
            if (next_ == 0) next_ = 1;
            return v.id;
        }
    return 0;  // every voice is busy: the sound is dropped, as on any small mixer
}

void SoftwareMixer::stop(VoiceId voice) {
    if (Voice* v = find(voice)) *v = Voice{};
}

void SoftwareMixer::update(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = find(voice)) v->settings = settings;
}

bool SoftwareMixer::isPlaying(VoiceId voice) const {
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(),
                                     [voice](const Voice& v) { return v.id == voice; });
}

float SoftwareMixer::sampleAt(const Voice& v, std::size_t frame, int channel) const {
    const AudioClip& c = *v.clip;
    const std::size_t frames = c.frames();
    if (frame >= frames) {
        if (!v.settings.loop) return 0.0f;
        frame %= frames;
    }
    const int ch = std::min(channel, c.channels - 1);
    return c.samples[frame * c.channels + ch] / 32768.0f;
}

// Adds one output frame of a voice; false once a one-shot voice has ended.
bool SoftwareMixer::mixVoice(Voice& v, float* left, float* right) {
    const std::size_t frames = v.clip->frames();
    if (!v.settings.loop && v.position >= double(frames)) return false;
    const std::size_t i = std::size_t(v.position);
    const float frac = float(v.position - double(i));
    const float gain = v.settings.volume * master_;
    for (int ch = 0; ch < 2; ++ch) {
        // Past the last frame, b is the first frame for a loop and silence for a one-shot, so a
        // loop joins without a gap.
        const float a = sampleAt(v, i, ch), b = sampleAt(v, i + 1, ch);
        (ch == 0 ? *left : *right) += (a + (b - a) * frac) * gain;
    }
    // A 22050 Hz clip at pitch 1 into 44100 Hz output moves half a frame each time; a negative
    // pitch counts as 0 and holds the position.
    v.position += std::max(v.settings.pitch, 0.0f) * double(v.clip->sampleRate) / outputRate_;
    if (v.settings.loop) v.position = std::fmod(v.position, double(frames));
    return true;
}

void SoftwareMixer::mix(std::int16_t* out, int frames) {
    for (int f = 0; f < frames; ++f) {
        float left = 0.0f, right = 0.0f;
        for (Voice& v : voices_)
            if (v.id != 0 && !mixVoice(v, &left, &right)) v = Voice{};
        out[2 * f] = std::int16_t(std::clamp(left, -1.0f, 1.0f) * 32767.0f);
        out[2 * f + 1] = std::int16_t(std::clamp(right, -1.0f, 1.0f) * 32767.0f);
    }
}

}  // namespace sky
