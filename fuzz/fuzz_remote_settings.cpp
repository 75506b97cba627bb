// The remote settings file in the data folder: whatever it holds, the game starts on defaults
// or on the values it could read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/core/logger.h"
#include "platform/prefs/remote_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        sky::Logger::instance().setConsole(false);
        auto made = std::filesystem::temp_directory_path() / "skyshift-fuzz-remote-settings";
        std::filesystem::create_directories(made);
        return made;
    }();
    {
        std::ofstream out(dir / "remote-settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    sky::RemoteSettings settings(dir.string());
    settings.getBool("ads", false);
    return 0;
}
