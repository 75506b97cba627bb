/*
 * Plays nothing aloud but keeps the books of a real backend. play() adds an entry to a lasting
 * history and a voice to the live list; the history outlives the voice, so sounds can be counted
 * after they end. Time moves only through advance(), which also ends voices.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>

namespace sky {

VoiceId NullAudioBackend::play(const AudioClip& clip, const VoiceSettings& settings) {
    played_.push_back({clip.name, settings.volume, settings.pitch, settings.loop, master_, clock_});
    const VoiceId id = next_++;
    // The voice keeps the clip's address, which loudnessOf() reads, so the clip must outlive the
    // voice.
    voices_.push_back({id, &clip, clip.length(), 0.0f, settings});
    return id;
}

void NullAudioBackend::stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::update(VoiceId voice, const VoiceSettings& settings) {
    for (Voice& v : voices_)
        if (v.id == voice) v.settings = settings;
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    return find(voice) != nullptr;
}

float NullAudioBackend::loudness(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->settings.volume * master_ : 0.0f;
}

float NullAudioBackend::loudnessOf(std::string_view clip) const {
    float loudest = 0.0f;
    for (const Voice& v : voices_)
        if (v.clip->name == clip) loudest = std::max(loudest, loudness(v.id));
    return loudest;
}

void NullAudioBackend::advance(float seconds) {
    clock_ += seconds;
    // Pitch sets the speed: at pitch 2 a one-second clip ends after half a second. A negative
    // pitch counts as 0 and holds the voice in place.
    for (Voice& v : voices_)
        v.position += seconds * std::max(v.settings.pitch, 0.0f);
    // Looping voices stay until stop().
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.settings.loop && v.position >= v.length; });
}

int NullAudioBackend::heardCount(std::string_view clip) const {
    return int(std::count_if(played_.begin(), played_.end(), [clip](const PlayedSound& p) {
        return p.clip == clip && p.audible();
    }));
}

}  // namespace sky
