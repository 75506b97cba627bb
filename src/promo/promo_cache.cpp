/*
 * Builds the paths of a panel's cached files, turns a cached icon into a runtime sprite, and makes
 * the store link of a promoted app. Paths are worked out afresh from the engine's data folder on
 * each call, so nothing is stored between calls.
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
    // The size limit on the file comes before decoding, and the limit on its sides is handed to
    // the decoder.
    auto bytes = readFileUpTo(path, kMaxIconBytes);
    if (!bytes) {
        logWarning(std::string(logPrefix) + "no icon to show in " + path);
        return "";
    }
    std::string error;
    Bitmap image = decodeBitmap(*bytes, kMaxIconSide, error);
    if (image.empty()) {
        logWarning(std::string(logPrefix) + "icon " + path + " not shown: " + error);
        return "";
    }
    // The name depends on the prefix and index alone, so a new icon at the same position is set
    // under the same name.
    const std::string name = std::string("data:") + iconPrefix + std::to_string(index);
    setRuntimeSprite(name, std::move(image));
    return name;
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 gives a shift result from 0 to 15 and stays inside kHex.
    // An ampersand, 0x26, comes out as %26.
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

std::string promotedAppPageUrl(DevicePlatform platform, std::string_view packageId) {
    // Android gets the store app's own link scheme; other platforms get the web page.
    const char* page = platform == DevicePlatform::Android
                           ? "market://details?id="
                           : "https://play.google.com/store/apps/details?id=";
    return page + percentEncoded(packageId);
}

}  // namespace sky
