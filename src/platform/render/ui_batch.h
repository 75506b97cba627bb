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

// How a UI triangle is coloured; each kind has a shader program of its own.
// A label is a text drawn once into the label atlas and shown from there as one rectangle.
enum class UiShade : std::uint8_t { Solid, Sprite, Text, RoundedBox, Label };
inline constexpr int kUiShades = 5;

// One corner of a UI triangle, in screen pixels (top-left origin). `uv` is the sprite or atlas
// coordinate, or for a rounded box the offset from its centre; `shape` is the rounded box's
// half size and corner radius.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint8_t color[4];
    glm::vec3 shape;
};

// Consecutive triangles of one shade, and for sprites one texture (0: they need none).
struct UiDraw {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    UiShade shade = UiShade::Solid;
    unsigned texture = 0;
};

// The UI of a frame as triangles, in as few draws as the drawing order allows: each element
// (an image, a text, a box) joins the first draw of its shade and texture that keeps it above
// every element it overlaps that was added before it, so that a screen of panels with labels
// takes one draw of panels and one of labels. Fills are cut to exactly the points the image
// shows. Needs no GL; storage is kept from frame to frame.
class UiBatch {
public:
    void clear();
    // Orders the elements added since clear() into draws().
    void finish();

    // An image in `color`; `texture` is its sprite's (0: a plain rectangle).
    void addImage(const ScreenRect& rect, const Image& image, const Color& color, unsigned texture);
    // A text laid out in `rect` at `pixelSize` (the height of a line's glyphs), wrapped to the
    // rectangle's width.
    void addText(const Font& font, FontFace face, std::string_view text, const ScreenRect& rect,
                 float pixelSize, TextAlign align, const Color& color);
    void addRoundedBox(const ScreenRect& rect, float radius, const Color& color);
    // A label's image, `rect` in whole pixels showing `uvMin` … `uvMax` of `texture` (texture
    // coordinates, whole texels) in `color`.
    void addLabel(const ScreenRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
                  const Color& color, unsigned texture);
    // The glyph triangles addText() makes, appended to `out`; `lines` is working storage.
    static void layoutText(const Font& font, FontFace face, std::string_view text,
                           const ScreenRect& rect, float pixelSize, TextAlign align,
                           const Color& color, std::vector<TextLine>& lines,
                           std::vector<UiVertex>& out);
    // The width and height `text` takes at `pixelSize` when wrapped to `maxWidth` (0: none).
    glm::vec2 measure(const Font& font, FontFace face, std::string_view text, float pixelSize,
                      float maxWidth);

    // Every triangle, in the order the elements were added.
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    // After finish(): the triangles in drawing order, and the draws that cover them.
    const std::vector<UiVertex>& drawVertices() const { return drawVertices_; }
    const std::vector<UiDraw>& draws() const { return draws_; }

private:
    // One element's triangles.
    struct Piece {
        std::uint32_t first, count;
        UiShade shade;
        unsigned texture;
        glm::vec2 min, max;  // the bounds of its triangles
        int layer;
    };
    void beginPiece(UiShade shade, unsigned texture);
    void endPiece();
    void addRect(const ScreenRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
                 const Color& color);
    void addRadial(const ScreenRect& rect, const Image& image, const Color& color);
    void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    static UiVertex corner(const ScreenRect& rect, const glm::vec2& uv, const Color& color);

    std::vector<UiVertex> vertices_;
    std::vector<Piece> pieces_;
    std::vector<std::uint32_t> order_;
    std::vector<UiVertex> drawVertices_;
    std::vector<UiDraw> draws_;
    std::vector<TextLine> lines_;
};

}  // namespace sky
