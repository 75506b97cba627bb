#include <filesystem>
#include <system_error>

#include "platform/core/paths.h"

namespace sky {

// A page's files sit in its working folder (the root, where they were unpacked); under Node,
// the tests run from the folder that holds them, and /proc/self/exe would name Node itself.
std::string executableDir() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? "." : here.string();
}

}  // namespace sky
