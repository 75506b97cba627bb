#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/render/font.h"
#include "platform/ui/rect_transform.h"

namespace sky {

class Image;
enum class TextAlign;

// How the UI shader colours a triangle.
enum class UiShade : std::uint8_t { Solid, Sprite, Text, RoundedBox };

// One corner of a UI triangle, in screen pixels (top-left origin). `uv` is the sprite or atlas
// coordinate, or for a rounded box the offset from its centre; `shape` is the rounded box's
// half size and corner radius.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint8_t color[4];
    float shade;
    glm::vec3 shape;
};

// Consecutive triangles drawn with one sprite texture (0: they need none).
struct UiDraw {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    unsigned texture = 0;
};

// The UI of a frame as triangles in one vertex array, split into as few draws as the sprites
// allow: plain rectangles and texts never start a draw of their own. Fills are cut to exactly
// the points the image shows. Needs no GL; storage is kept from frame to frame.
class UiBatch {
public:
    void clear();

    // An image in `color`; `texture` is its sprite's (0: a plain rectangle).
    void addImage(const ScreenRect& rect, const Image& image, const Color& color, unsigned texture);
    // A text laid out in `rect` at `pixelSize` (the height of a line's glyphs), wrapped to the
    // rectangle's width.
    void addText(const Font& font, FontFace face, std::string_view text, const ScreenRect& rect,
                 float pixelSize, TextAlign align, const Color& color);
    void addRoundedBox(const ScreenRect& rect, float radius, const Color& color);
    // The width and height `text` takes at `pixelSize` when wrapped to `maxWidth` (0: none).
    glm::vec2 measure(const Font& font, FontFace face, std::string_view text, float pixelSize,
                      float maxWidth);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiDraw>& draws() const { return draws_; }

private:
    void addRect(const ScreenRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
                 const Color& color, unsigned texture);
    void addRadial(const ScreenRect& rect, const Image& image, const Color& color,
                   unsigned texture);
    void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, unsigned texture);
    UiVertex corner(const ScreenRect& rect, const glm::vec2& uv, const Color& color,
                    UiShade shade) const;

    std::vector<UiVertex> vertices_;
    std::vector<UiDraw> draws_;
    std::vector<TextLine> lines_;
};

}  // namespace sky
