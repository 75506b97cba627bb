#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// A file's bytes, or nothing when it is missing, unreadable or larger than maxBytes.
std::optional<std::string> readFileUpTo(const std::string& path, std::size_t maxBytes);
// Replaces a file in one step (a temporary file renamed over it), so a run killed while writing
// leaves the old file or the new one, never half of one. False when it cannot be written.
bool replaceFile(const std::string& path, std::string_view bytes);
bool fileExists(const std::string& path);
// Removes a file if it is there; false only when it is there and stays.
bool removeFile(const std::string& path);

}  // namespace sky
