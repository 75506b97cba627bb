/*
 * Moves images between encoded files or bytes and Bitmap through stb. Both decoders ask stb for
 * four channels and hand the result to takePixels, which copies the pixels, frees stb's buffer and
 * turns a null result into an empty image with a reason. decodeBitmap checks the size first, as
 * its bytes can claim large dimensions.
 */
#include "platform/render/bitmap.h"

#include <cstdint>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace sky {

namespace {

// stb's RGBA pixels copied into a Bitmap (and freed), or the reason stb gave for none.
Bitmap takePixels(stbi_uc* pixels, int width, int height, std::string& error) {
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return {};
    }
    // Widening the width first makes the whole product std::size_t, so a large image does not
    // overflow int.
    Bitmap image{width, height,
                 std::vector<std::uint8_t>(pixels, pixels + std::size_t(width) * height * 4)};
    stbi_image_free(pixels);
    return image;
}

}  // namespace

Bitmap loadBitmap(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb expand or convert to RGBA; `channels` receives the count the source had.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    return takePixels(pixels, width, height, error);
}

Bitmap decodeBitmap(std::string_view bytes, int maxSide, std::string& error) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb takes the length as an int, so more than INT32_MAX bytes cannot be passed on.
    if (bytes.empty() || bytes.size() > std::size_t(INT32_MAX)) {
        error = "no image bytes";
        return {};
    }
    const int length = int(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return {};
    }
    if (width > maxSide || height > maxSide) {
        error = "image of " + std::to_string(width) + "x" + std::to_string(height) +
                " is larger than " + std::to_string(maxSide) + " pixels a side";
        return {};
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    return takePixels(pixels, width, height, error);
}

bool writePng(const std::string& path, const Bitmap& image) {
    if (image.empty()) return false;
    // The last argument is the bytes from one row to the next; rows are packed without padding.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace sky
