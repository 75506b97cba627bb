#pragma once

#include <string_view>

namespace sky {

class AdsLoader;
using AdPlacement = void (AdsLoader::*)();

// Loads a scene in the background without a loading panel; the current scene runs on until the
// switch. Ignored (with a warning) while another scene is already on its way, so a double tap
// cannot load a scene twice.
void loadSceneDirectly(std::string_view scene);

// What the play-action buttons do: ask the advertising service for a placement, then, when a
// scene is given, load it directly.
void runPlayAction(AdPlacement placement, std::string_view scene = {});

}  // namespace sky
