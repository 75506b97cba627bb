// The KEY=VALUE of --set-pref: an integer or a text in double quotes, or nothing. Whatever it
// reads, the line --print-prefs writes for it must read back as the same preference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/pref_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = sky::parsePreferenceAssignment(text);
    if (!read) return 0;
    const auto again =
        sky::parsePreferenceAssignment(sky::formatPreference(read->key, read->value));
    if (!again || again->key != read->key || again->value != read->value) std::abort();
    return 0;
}
