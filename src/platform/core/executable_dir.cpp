#include <filesystem>
#include <system_error>

#include "platform/core/paths.h"

namespace sky {

namespace fs = std::filesystem;

std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path().string();
    fs::path here = fs::current_path(ec);  // fails when the working folder was removed
    return ec ? "." : here.string();
}

}  // namespace sky
