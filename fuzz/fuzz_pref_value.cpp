// The KEY=VALUE of --set-pref: an integer or a text in double quotes, or a usage error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    sky::parseCommandLine({"--set-pref", value});
    return 0;
}
