#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/logger.h"

namespace sky {

namespace fs = std::filesystem;

std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path().string();
    fs::path here = fs::current_path(ec);  // fails when the working folder was removed
    return ec ? "." : here.string();
}

std::string findAssetsDir() {
    return (fs::path(executableDir()) / "assets").string();
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "skyshift").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local/share/skyshift").string();
}

bool ensureDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logError("cannot create the folder " + dir + ": " + ec.message());
    return !ec;
}

}  // namespace sky
