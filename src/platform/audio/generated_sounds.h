#pragma once

#include <optional>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace sky {

// The game's sounds, made in code: "click", "clank", "coin", "cheer", "whoosh", "explosion",
// "engine" (a seamless loop, its pitch follows speed) and "music" (a seamless synth loop).
inline constexpr std::string_view kGeneratedSounds[] = {"click",  "clank",     "coin",   "cheer",
                                                        "whoosh", "explosion", "engine", "music"};

// Mono 16-bit PCM at 44.1 kHz, or nullopt for a name that is not one of them.
std::optional<AudioClip> generateSound(std::string_view name);

}  // namespace sky
