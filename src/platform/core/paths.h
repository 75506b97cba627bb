#pragma once

#include <string>

namespace sky {

// The folder holding the running executable.
std::string executableDir();
// Where the shipped assets are: next to the executable (the build links them there).
std::string findAssetsDir();
// $XDG_DATA_HOME/skyshift, or ~/.local/share/skyshift.
std::string defaultDataDir();
// Creates a folder and its parents when missing; false (with the reason logged) on failure.
bool ensureDir(const std::string& dir);

}  // namespace sky
