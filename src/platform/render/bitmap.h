#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Eight-bit RGBA pixels, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(std::size_t(y) * width + x) * 4];
    }
};

// A PNG, JPEG … file decoded to RGBA; an empty image (with the reason in `error`) when it cannot
// be read.
Bitmap loadBitmap(const std::string& path, std::string& error);
// PNG or JPEG … bytes decoded to RGBA, refused (empty, with the reason) when a side is larger
// than maxSide: the size is read from the header before any pixel is decoded.
Bitmap decodeBitmap(std::string_view bytes, int maxSide, std::string& error);
// False when the file cannot be written.
bool writePng(const std::string& path, const Bitmap& image);

}  // namespace sky
