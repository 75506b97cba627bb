#pragma once

#include <string>
#include <vector>

namespace sky {

// A record of static values kept from the game's early days. Nothing in the game's flow uses
// it; LoadValues reads "Cash" and the level-lock keys, which nothing writes.
struct GameValues {
    inline static int DefaultCash = 200;
    inline static int Cash = DefaultCash;
    inline static int CurrentScore = 0;
    inline static int SelectedCar = 0;
    inline static int NumberOfLevels = 10;
    inline static std::vector<int> LevelLockStatus = std::vector<int>(NumberOfLevels);
    inline static std::string currentScreen;
    inline static int soundstatus = 0;
    inline static int musicStatus = 0;

    static void LoadValues();
    static void SaveValues() {}
};

}  // namespace sky
