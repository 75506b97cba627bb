#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/device/device_services.h"
#include "platform/render/bitmap.h"
#include "promo/icon_decoding.h"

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
    // A PNG of that size decodes in a few milliseconds; a wait this long means a decoder gone
    // astray, and the menu goes on without the icon.
    static constexpr std::chrono::milliseconds kIconDecodeBound{5000};

    std::string settingsFilePath() const;
    bool configFileExists() const;
    std::string imagePath(int index) const;
    // The icon at the index decoded into a sprite, and the sprite's name; empty (logged) when
    // the file is missing, or when it is not a PNG of at most kMaxIconBytes and kMaxIconSide a
    // side, which is then deleted.
    std::string sprite(int index) const;
    // The same decoding away from the frame, for a routine to wait on.
    IconDecoding decodeIcon(int index) const;
    // A decoded icon made the index's sprite; its name.
    std::string showIcon(int index, Bitmap image) const;
    // A cached icon that cannot be shown is deleted (a download brings it again), with one
    // message.
    void discardIcon(int index, const std::string& why) const;
};

// The store's page of a promoted app on the running platform. The id goes percent-encoded
// into the link's one parameter (or is an App Store number), so whatever a descriptor holds can
// change nothing else about the page the link opens.
std::string promotedAppPageUrl(DevicePlatform platform, std::string_view packageId);
std::string percentEncoded(std::string_view text);

}  // namespace sky
