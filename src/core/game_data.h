#pragma once

namespace sky {

// An asset type with no fields of its own: the resource "Game Data"
// (assets/resources/Game Data.json, whose "type" is "GameData").
class GameData {
public:
    // Loads the resource on first use; nullptr when it is missing or of another type.
    static GameData* Instance();
    inline static GameData* instance = nullptr;
};

}  // namespace sky
