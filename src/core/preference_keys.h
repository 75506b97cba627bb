#pragma once

#include <string>
#include <string_view>

namespace sky::prefkeys {

// Every key the game keeps in the preference store, spelt as stored ("Difficulity" too).
inline constexpr std::string_view TotalEarning = "TotalEarning";
inline constexpr std::string_view DefaultEarning = "DefaultEarning";
inline constexpr std::string_view SelectedMode = "SelectedMode";
inline constexpr std::string_view SelectedVehicleIndex = "SelectedVehicleIndex";
inline constexpr std::string_view Vehicle = "Vehicle";
inline constexpr std::string_view PartAttached = "PartAttached";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view CareerModeLevelsCompleted = "careerModeLevelsCompleted";
inline constexpr std::string_view SelectedLevelNumber = "selectedLevelNumber";
inline constexpr std::string_view Rate = "rate";
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";
inline constexpr std::string_view IsFromGamePlay = "isFromGamePlay";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Graphics = "Graphics";
inline constexpr std::string_view Difficulity = "Difficulity";
inline constexpr std::string_view Controls = "Controls";
// The player's effects and music volume in percent, 0 to 100; missing reads as 100.
inline constexpr std::string_view EffectsVolume = "EffectsVolume";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr int kFullVolume = 100;
inline constexpr std::string_view FreeCash = "FreeCash";
inline constexpr std::string_view IsFreeCash = "IsFreeCash";  // text
inline constexpr std::string_view Cash = "Cash";              // read by GameValues only

// Families: the prefix followed by the decimal index, no separator.
inline constexpr std::string_view VehicleFamily = "Vehicle";
inline constexpr std::string_view WingsFamily = "wings";
inline constexpr std::string_view PropellerFamily = "propeller";
inline constexpr std::string_view HeliFamily = "heli";

// The remote setting that allows advertisements.
inline constexpr std::string_view AdsStatus = "AdsStatus";

// "propeller" and 3 give "propeller3".
std::string familyKey(std::string_view prefix, int index);
// "Level" + i + "Lock", the level-lock keys of GameValues.
std::string levelLockKey(int index);

}  // namespace sky::prefkeys

namespace sky {

// The shared numbering the keys use.
enum Mode : int { kModeTutorial = 0, kModeFreeRide = 1, kModeCareer = 2 };
enum PartKind : int { kPartWings = 0, kPartPropeller = 1, kPartRotor = 2 };
inline constexpr int kVehicleCount = 5;
inline constexpr int kCareerLevelCount = 15;

}  // namespace sky
