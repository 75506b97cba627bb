#pragma once

#include <cstdint>
#include <optional>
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
// The size a PNG's header gives, or nothing (with the reason) when the bytes do not start with
// the PNG signature and a whole IHDR chunk.
struct PngSize {
    int width = 0;
    int height = 0;
};
std::optional<PngSize> readPngSize(std::string_view bytes, std::string& error);
// PNG bytes decoded to RGBA. Nothing but a PNG reaches a decoder, and only one of at most
// maxSide a side by its header: anything else is refused (empty, with the reason) before any
// pixel is decoded.
Bitmap decodePng(std::string_view bytes, int maxSide, std::string& error);
// False when the file cannot be written.
bool writePng(const std::string& path, const Bitmap& image);

}  // namespace sky
