/*
 * Joins fixed text and a decimal index into the numbered preference keys; the index is neither
 * padded nor range-checked.
 */
#include "core/preference_keys.h"

namespace sky::prefkeys {

std::string familyKey(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

std::string levelLockKey(int index) {
    return "Level" + std::to_string(index) + "Lock";
}

}  // namespace sky::prefkeys
