#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/device/device_services.h"

namespace sky {

// The files one promotional panel keeps in the data folder: its accepted descriptor and one
// icon per list position. Every name is made here from the panel's own prefix and a list
// index, never from downloaded text.
struct PromoCache {
    const char* descriptorFile;  // "Morvane_SelfCrossPromo.json"
    const char* iconPrefix;      // "SelfCrossPromo_"
    const char* logPrefix;       // "SelfCrossPromo: "

    static constexpr std::size_t kMaxIconBytes = 1024 * 1024;
    static constexpr int kMaxIconSide = 1024;

    std::string settingsFilePath() const;
    bool configFileExists() const;
    std::string imagePath(int index) const;
    // The icon at the index decoded into a sprite, and the sprite's name; empty (logged) when
    // the file is missing, too large or not an image of at most kMaxIconSide a side.
    std::string sprite(int index) const;
};

// The store's page of a promoted app on the running platform. The id goes percent-encoded
// into the link's one "id" parameter, so whatever a descriptor holds can change nothing else
// about the page the link opens.
std::string promotedAppPageUrl(DevicePlatform platform, std::string_view packageId);
std::string percentEncoded(std::string_view text);

}  // namespace sky
