#include "core/sound_volumes.h"

#include <algorithm>

#include "core/preference_keys.h"
#include "platform/prefs/preference_store.h"

namespace sky::soundvolumes {

namespace {

std::string_view keyOf(SoundKind kind) {
    return kind == SoundKind::Music ? prefkeys::MusicVolume : prefkeys::EffectsVolume;
}

int clamped(int percent) {
    return std::clamp(percent, 0, prefkeys::kFullVolume);
}

void apply(AudioSystem& audio, SoundKind kind, int percent) {
    audio.setVolume(kind, float(percent) / float(prefkeys::kFullVolume));
}

}  // namespace

int stored(PreferenceStore& prefs, SoundKind kind) {
    return clamped(prefs.getInt(keyOf(kind), prefkeys::kFullVolume));
}

void set(PreferenceStore& prefs, AudioSystem& audio, SoundKind kind, int percent) {
    prefs.setInt(keyOf(kind), clamped(percent));
    apply(audio, kind, clamped(percent));
}

void applyStored(PreferenceStore& prefs, AudioSystem& audio) {
    for (SoundKind kind : {SoundKind::Effects, SoundKind::Music})
        apply(audio, kind, stored(prefs, kind));
}

}  // namespace sky::soundvolumes
