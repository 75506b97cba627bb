/*
 * Maps list positions to icon files in the data folder, turns those files into runtime sprites,
 * and builds store links for promoted apps. sprite() does the whole job in one call; decodeIcon()
 * followed by showIcon() or discardIcon() splits it so that a routine can wait in between.
 */
#include "promo/promo_cache.h"

#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/net/data_files.h"
#include "platform/render/bitmap.h"
#include "platform/render/runtime_sprites.h"

namespace sky {

std::string PromoCache::settingsFilePath() const {
    return Engine::current().settings().dataDir + "/" + descriptorFile;
}

bool PromoCache::configFileExists() const {
    return fileExists(settingsFilePath());
}

std::string PromoCache::imagePath(int index) const {
    return Engine::current().settings().dataDir + "/" + iconPrefix + std::to_string(index) + ".png";
}

std::string PromoCache::sprite(int index) const {
    const std::string path = imagePath(index);
    // A missing file is only logged; discardIcon() is for a file that exists but can't be shown.
    if (!fileExists(path)) {
        logWarning(std::string(logPrefix) + "no icon to show in " + path);
        return "";
    }
    std::string error;
    std::optional<Bitmap> image =
        IconDecoding::decodeFile(path, kMaxIconBytes, kMaxIconSide, error);
    if (!image) {
        discardIcon(index, error);
        return "";
    }
    return showIcon(index, std::move(*image));
}

IconDecoding PromoCache::decodeIcon(int index) const {
    // The time limit starts at this call, not when the caller begins to wait.
    return IconDecoding(imagePath(index), kMaxIconBytes, kMaxIconSide, kIconDecodeBound);
}

std::string PromoCache::showIcon(int index, Bitmap image) const {
    // Built from prefix and index alone, such as "data:SelfCrossPromo_3", so successive pictures
    // for one position share a name.
    const std::string name = std::string("data:") + iconPrefix + std::to_string(index);
    setRuntimeSprite(name, std::move(image));
    return name;
}

void PromoCache::discardIcon(int index, const std::string& why) const {
    const std::string path = imagePath(index);
    const bool deleted = removeFile(path);
    logWarning(std::string(logPrefix) + "icon " + path + " not shown (" + why + ")" +
               (deleted ? " and deleted" : " and cannot be deleted"));
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte and unsigned, so c >> 4 stays within 0 to 15. A space (0x20) becomes
    // "%20", and a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// On iOS an App Store number ("1600000000" or "id1600000000") opens the app's page; the package
// names the descriptor's list holds have no page there, so the App Store is searched for it.
std::string promotedAppPageUrl(DevicePlatform platform, std::string_view packageId) {
    if (platform == DevicePlatform::IOS) {
        // An empty result means the id is not an App Store number, and the search link is used.
        std::string page = DeviceServices::appStorePageUrl(packageId);
        return !page.empty() ? page
                             : "itms-apps://search.itunes.apple.com/WebObjects/MZSearch.woa/wa/"
                               "search?media=software&term=" +
                                   percentEncoded(packageId);
    }
    const char* page = platform == DevicePlatform::Android
                           ? "market://details?id="
                           : "https://play.google.com/store/apps/details?id=";
    // A usual package name passes unchanged, since letters, digits, dots and underscores are
    // unreserved; "a&b" becomes "a%26b" and can't start a second parameter.
    return page + percentEncoded(packageId);
}

}  // namespace sky
