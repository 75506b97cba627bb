#pragma once

#include "platform/audio/audio_system.h"

namespace sky {

class PreferenceStore;

// The player's effects and music volumes, kept in percent under "EffectsVolume" and
// "MusicVolume" and applied to the engine's sound; they hold across scenes and runs. A volume
// is not the sound or music switch: at 0 the players stay shown, only quiet.
namespace soundvolumes {

// The stored percent, 0 to 100 (missing: 100; anything outside the range is brought into it).
int stored(PreferenceStore& prefs, SoundKind kind);
// Applies a percent (brought into 0 to 100) to what plays, or stores it.
void apply(AudioSystem& audio, SoundKind kind, int percent);
void store(PreferenceStore& prefs, SoundKind kind, int percent);
// Applies both stored volumes, as a run or a screen starts.
void applyStored(PreferenceStore& prefs, AudioSystem& audio);

}  // namespace soundvolumes

}  // namespace sky
