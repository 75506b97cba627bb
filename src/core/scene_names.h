#pragma once

namespace sky::scenes {

// The scenes the game loads by name.
inline constexpr const char* MainMenu = "Main Menu";
inline constexpr const char* ScifiGarage = "ScifiGarage";
inline constexpr const char* LevelSelection = "Level Selection";
inline constexpr const char* ScifiGameplay = "Scifi Gameplay";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* GameOver = "Game Over";
inline constexpr const char* PackageScene = "packageScene";

}  // namespace sky::scenes
