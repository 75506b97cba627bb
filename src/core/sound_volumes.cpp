/*
 * Translates between the percent kept in the preferences and the 0 to 1 volume of the engine, with
 * one clamp shared by reading, storing and applying.
 */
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

}  // namespace

void apply(AudioSystem& audio, SoundKind kind, int percent) {
    // Both operands become float before the division, since integer division would turn 50 / 100
    // into 0 instead of 0.5.
    audio.setVolume(kind, float(clamped(percent)) / float(prefkeys::kFullVolume));
}

int stored(PreferenceStore& prefs, SoundKind kind) {
    return clamped(prefs.getInt(keyOf(kind), prefkeys::kFullVolume));
}

void store(PreferenceStore& prefs, SoundKind kind, int percent) {
    prefs.setInt(keyOf(kind), clamped(percent));
}

void applyStored(PreferenceStore& prefs, AudioSystem& audio) {
    for (SoundKind kind : {SoundKind::Effects, SoundKind::Music})
        apply(audio, kind, stored(prefs, kind));
}

}  // namespace sky::soundvolumes
