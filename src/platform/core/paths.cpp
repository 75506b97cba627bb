/*
 * Finds the folders for the game's files and for its user data, using the executable's place and
 * the environment.
 */
#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/logger.h"

namespace sky {

namespace fs = std::filesystem;

std::string gameFilesDirFor(const std::string& exeDir, const std::string& installedFiles) {
    std::error_code ec;
    if (fs::is_directory(fs::path(exeDir) / "assets", ec)) return exeDir;
    // Worked out from the text alone: "/usr/games" with "../share/skyshift/" gives
    // "/usr/share/skyshift/", then loses its slash.
    fs::path installed = (fs::path(exeDir) / installedFiles).lexically_normal();
    if (!installed.has_filename()) installed = installed.parent_path();  // drop a trailing slash
    return installed.string();
}

std::string gameFilesDir() {
    return gameFilesDirFor(executableDir(), SKYSHIFT_INSTALLED_FILES);
}

std::string findAssetsDir() {
    return (fs::path(gameFilesDir()) / "assets").string();
}

std::string defaultDataDir() {
    // An empty variable counts as unset; without HOME the path is relative to the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "skyshift").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local/share/skyshift").string();
}

bool ensureDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logError("cannot create the folder " + dir + ": " + ec.message());
    // An existing folder sets no error, so it counts as success.
    return !ec;
}

}  // namespace sky
