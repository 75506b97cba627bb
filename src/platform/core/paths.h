#pragma once

#include <string>

namespace sky {

// The folder holding the running executable.
std::string executableDir();
// The folder holding the game's own files (assets/, fonts/, sounds/): the executable's folder
// when assets/ is beside it, as in the build folder; else the installed share folder, found from
// the executable's place (games/skyshift reads share/skyshift), never from the build tree.
std::string gameFilesDir();
// The same choice for an executable in exeDir whose installed files are at the relative path
// installedFiles from that folder.
std::string gameFilesDirFor(const std::string& exeDir, const std::string& installedFiles);
// gameFilesDir()/assets: the scenes, templates and resources.
std::string findAssetsDir();
// $XDG_DATA_HOME/skyshift, or ~/.local/share/skyshift.
std::string defaultDataDir();
// Creates a folder and its parents when missing; false (with the reason logged) on failure.
bool ensureDir(const std::string& dir);

}  // namespace sky
