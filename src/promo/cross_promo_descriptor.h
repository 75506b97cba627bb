#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// One promoted app of a descriptor.
struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;
};

// The makers' other apps under a version number, as downloaded.
struct CrossPromoDescriptor {
    std::int32_t AppsCount = 0;
    std::int32_t Version = 0;
    std::vector<AppItem> Items;
};

// What a descriptor may hold. A download is cut off at kMaxDescriptorBytes; a list longer than
// kMaxApps keeps its first kMaxApps apps, so a descriptor cannot make the game fetch icons
// without end; a text field longer than its limit makes the descriptor malformed.
struct DescriptorLimits {
    static constexpr std::size_t kMaxDescriptorBytes = 256 * 1024;
    static constexpr std::size_t kMaxApps = 32;
    static constexpr std::size_t kMaxTextBytes = 2048;
};

inline constexpr const char* kVersionKey = "Version";
inline constexpr const char* kAppsListKey = "AppsList";
inline constexpr const char* kIosSuffix = "-iOS";
inline constexpr const char* kAndroidSuffix = "-Android";

// The descriptor in the text, read from its Android list (the only one read, on every
// platform); nothing when the text is not a descriptor. A missing "Version" reads 0, a missing
// list an empty one.
std::optional<CrossPromoDescriptor> parseDescriptor(std::string_view json);

}  // namespace sky
