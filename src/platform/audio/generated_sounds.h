#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace sky {

// The game's sounds, made in code: "click", "clank", "coin", "cheer", "whoosh", "explosion",
// "engine" (a seamless loop, its pitch follows speed) and "music" (a seamless synth loop).
inline constexpr std::string_view kGeneratedSounds[] = {"click",  "clank",     "coin",   "cheer",
                                                        "whoosh", "explosion", "engine", "music"};

// Mono 16-bit PCM at 44.1 kHz, or nullopt for a name that is not one of them. Making the music
// takes tens of milliseconds, so the build makes them all once (tools/bake_sounds.cpp).
std::optional<AudioClip> generateSound(std::string_view name);

// Where the build keeps the generated sounds it made: sounds/ next to the executable.
std::string bakedSoundsDir();
// A generated sound as the build made it, `bakedDir`/NAME.wav, or, where that file is missing
// or not a clip of the generated kind, made now; nullopt for a name that is not a generated
// sound.
std::optional<AudioClip> bakedOrGeneratedSound(std::string_view name, const std::string& bakedDir);

}  // namespace sky
