#include "platform/render/bitmap.h"

#include <cstdint>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace sky {

namespace {

// stb's RGBA pixels copied into a Bitmap (and freed), or the reason stb gave for none.
Bitmap takePixels(stbi_uc* pixels, int width, int height, std::string& error) {
    if (!pixels) {
        // Some of stb's failures leave no reason, or an empty one.
        const char* reason = stbi_failure_reason();
        error = reason && *reason ? reason : "unreadable image";
        return {};
    }
    Bitmap image{width, height,
                 std::vector<std::uint8_t>(pixels, pixels + std::size_t(width) * height * 4)};
    stbi_image_free(pixels);
    return image;
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | std::uint8_t(bytes[at + i]);
    return v;
}

// Every chunk whole within the bytes, pixel data that is not empty, and the closing IEND: stb's
// reader trusts the lengths it is given, and copies from nowhere for an empty first IDAT.
bool wholeChunks(std::string_view bytes, std::string& error) {
    constexpr std::size_t kFirstChunk = 8, kChunkFrame = 12;  // length, type … CRC
    bool pixels = false;
    for (std::size_t at = kFirstChunk; at + kChunkFrame <= bytes.size();) {
        const std::uint32_t length = bigEndian(bytes, at);
        if (length > bytes.size() - at - kChunkFrame) break;
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IDAT" && length == 0) {
            error = "a PNG with an empty data chunk";
            return false;
        }
        pixels = pixels || type == "IDAT";
        if (type == "IEND") {
            if (!pixels) error = "a PNG without pixels";
            return pixels;
        }
        at += kChunkFrame + length;
    }
    error = "a PNG cut short";
    return false;
}

}  // namespace

Bitmap loadBitmap(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb expand or convert to RGBA; `channels` receives the count the source had.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    return takePixels(pixels, width, height, error);
}

std::optional<PngSize> readPngSize(std::string_view bytes, std::string& error) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The signature, then the IHDR chunk: its length (13), its type, width and height.
    static constexpr std::string_view kHeaderStart("\0\0\0\x0dIHDR", 8);
    constexpr std::size_t kSizeAt = 16, kHeaderEnd = 33;
    if (!bytes.starts_with(kSignature)) {
        error = "not a PNG";
        return std::nullopt;
    }
    if (bytes.size() < kHeaderEnd || bytes.substr(kSignature.size(), 8) != kHeaderStart) {
        error = "a PNG without its header";
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian(bytes, kSizeAt), height = bigEndian(bytes, kSizeAt + 4);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        error = "a PNG of no size";
        return std::nullopt;
    }
    return PngSize{int(width), int(height)};
}

Bitmap decodePng(std::string_view bytes, int maxSide, std::string& error) {
    std::optional<PngSize> size = readPngSize(bytes, error);
    if (!size) return {};
    if (size->width > maxSide || size->height > maxSide) {
        error = "image of " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                " is larger than " + std::to_string(maxSide) + " pixels a side";
        return {};
    }
    if (bytes.size() > std::size_t(INT32_MAX)) {
        error = "too many image bytes";
        return {};
    }
    if (!wholeChunks(bytes, error)) return {};
    // stb picks its decoder by the bytes' own signature: with the PNG signature checked, only
    // its PNG decoder runs.
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            int(bytes.size()), &width, &height, &channels, 4);
    return takePixels(pixels, width, height, error);
}

bool writePng(const std::string& path, const Bitmap& image) {
    if (image.empty()) return false;
    // The last argument is the bytes from one row to the next; rows are packed without padding.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace sky
