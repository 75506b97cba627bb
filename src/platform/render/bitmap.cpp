#include "platform/render/bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace sky {

Bitmap loadBitmap(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return {};
    }
    Bitmap image{width, height,
                 std::vector<std::uint8_t>(pixels, pixels + std::size_t(width) * height * 4)};
    stbi_image_free(pixels);
    return image;
}

bool writePng(const std::string& path, const Bitmap& image) {
    if (image.empty()) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace sky
