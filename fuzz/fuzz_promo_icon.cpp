// A downloaded promotion icon through the game's own checks and decoder: whatever the server
// sent, it is refused with a reason or decoded to a picture no larger than the panel takes, of
// the size its header gave. Seeded with icons that hung or overran a decoder taking any format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/render/bitmap.h"
#include "promo/promo_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto header = sky::readPngSize(bytes, error);
    const sky::Bitmap image = sky::decodePng(bytes, sky::PromoCache::kMaxIconSide, error);
    if (image.empty()) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!header || image.width != header->width || image.height != header->height ||
        image.width > sky::PromoCache::kMaxIconSide ||
        image.height > sky::PromoCache::kMaxIconSide ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        std::abort();
    return 0;
}
