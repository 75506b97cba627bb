/*
 * Collects UI elements as triangles in screen pixels, then reorders them so that fewer draws show
 * the same picture. The add functions wrap their vertices in beginPiece() and endPiece(), which
 * record the element's shade, texture and bounds. Once all are in, finish() gives the pieces
 * layers by overlap, sorts them and copies their vertices into the final list with its draws;
 * clear() starts over. Text layout and measuring share lines_ as scratch space, so its contents
 * last only until the next call that breaks lines.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

// Clamped before the cast, as a float outside the byte's range has no defined conversion; the half
// rounds to nearest, so 0.5 becomes 128.
std::uint8_t channel(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

constexpr float kPi = std::numbers::pi_v<float>;

// Where the ray from the centre at `angle` leaves the unit square, in fractions of the square.
glm::vec2 squareEdge(float angle) {
    // Stretches the direction until its longer component is 0.5. At 45° both are about 0.707, and
    // the point is the corner (1, 1); at 0° it is (1, 0.5).
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

}  // namespace

void UiBatch::clear() {
    vertices_.clear();
    pieces_.clear();
    drawVertices_.clear();
    draws_.clear();
}

// Count and bounds stay blank until endPiece(). Pieces cannot nest, since endPiece() closes the
// last one opened.
void UiBatch::beginPiece(UiShade shade, unsigned texture) {
    pieces_.push_back({std::uint32_t(vertices_.size()), 0, shade, texture, {}, {}, 0});
}

void UiBatch::endPiece() {
    Piece& piece = pieces_.back();
    piece.count = std::uint32_t(vertices_.size()) - piece.first;
    // An add function that gave no vertices, such as text that layoutText() turned away, leaves no
    // piece and so no empty draw.
    if (piece.count == 0) {
        pieces_.pop_back();
        return;
    }
    // Starts inside out, so that the first vertex sets both bounds.
    piece.min = glm::vec2(1e30f);
    piece.max = glm::vec2(-1e30f);
    for (std::uint32_t i = piece.first; i < piece.first + piece.count; ++i) {
        piece.min = glm::min(piece.min, vertices_[i].position);
        piece.max = glm::max(piece.max, vertices_[i].position);
    }
}

// An element lies one layer above every earlier element it overlaps that needs another draw,
// and in the same layer as those that share its draw; within a layer and a draw, elements keep
// the order they came in. Elements that do not overlap may swap places: the picture is the same.
void UiBatch::finish() {
    auto overlap = [](const Piece& a, const Piece& b) {
        // Strict compares: boxes that merely share an edge do not overlap and can stay in one
        // layer.
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    auto sameDraw = [](const Piece& a, const Piece& b) {
        return a.shade == b.shade && a.texture == b.texture;
    };
    order_.clear();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Piece& piece = pieces_[i];
        // Earlier pieces have their final layers by now, so one pass is enough, at a cost that
        // grows with the square of the count. A panel, text on it and a second panel elsewhere get
        // layers 0, 1 and 0: both panels go into one draw, and the text follows.
        for (std::size_t j = 0; j < i; ++j)
            if (overlap(piece, pieces_[j]))
                piece.layer =
                    std::max(piece.layer, pieces_[j].layer + (sameDraw(piece, pieces_[j]) ? 0 : 1));
        order_.push_back(std::uint32_t(i));
    }
    // std::sort does not keep equal elements in order, so the index decides last; without it,
    // overlapping elements of one draw could swap.
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Piece &p = pieces_[a], &q = pieces_[b];
        if (p.layer != q.layer) return p.layer < q.layer;
        if (p.shade != q.shade) return p.shade < q.shade;
        if (p.texture != q.texture) return p.texture < q.texture;
        return a < b;
    });
    drawVertices_.clear();
    draws_.clear();
    for (std::uint32_t index : order_) {
        const Piece& piece = pieces_[index];
        const UiDraw* last = draws_.empty() ? nullptr : &draws_.back();
        // Layers are not compared here: when one layer ends with the draw the next begins with,
        // the two run on as one.
        if (!last || last->shade != piece.shade || last->texture != piece.texture)
            draws_.push_back({std::uint32_t(drawVertices_.size()), 0, piece.shade, piece.texture});
        drawVertices_.insert(drawVertices_.end(), vertices_.begin() + piece.first,
                             vertices_.begin() + piece.first + piece.count);
        draws_.back().count += piece.count;
    }
}

// Takes uv with v up from the bottom, while screen y and the stored v run down. So uv (0, 0) is
// the rect's bottom left and gets texture v = 1. The same uv sets place and texture, which is why
// a partly filled image is cropped, not squeezed.
UiVertex UiBatch::corner(const ScreenRect& rect, const glm::vec2& uv, const Color& color) {
    UiVertex v;
    v.position = {rect.x + uv.x * rect.width, rect.y + (1.0f - uv.y) * rect.height};
    v.uv = {uv.x, 1.0f - uv.y};  // sprites are stored top row first
    v.color[0] = channel(color.r);
    v.color[1] = channel(color.g);
    v.color[2] = channel(color.b);
    v.color[3] = channel(color.a);
    v.shape = glm::vec3(0.0f);
    return v;
}

namespace {

void addTriangleTo(std::vector<UiVertex>& out, const UiVertex& a, const UiVertex& b,
                   const UiVertex& c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

}  // namespace

void UiBatch::addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    addTriangleTo(vertices_, a, b, c);
}

void UiBatch::addRect(const ScreenRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
                      const Color& color) {
    const UiVertex a = corner(rect, uvMin, color);
    const UiVertex b = corner(rect, {uvMax.x, uvMin.y}, color);
    const UiVertex c = corner(rect, uvMax, color);
    const UiVertex d = corner(rect, {uvMin.x, uvMax.y}, color);
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void UiBatch::addImage(const ScreenRect& rect, const Image& image, const Color& color,
                       unsigned texture) {
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0 || color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    // Origin 1 fills from the right or the top: with an amount of 0.25, a horizontal fill then
    // covers 0.75 to 1.
    const bool fromFar = image.fillOrigin == 1;
    beginPiece(texture ? UiShade::Sprite : UiShade::Solid, texture);
    switch (image.fillMethod()) {
        case FillMethod::Horizontal:
            addRect(rect, {fromFar ? 1 - amount : 0, 0}, {fromFar ? 1 : amount, 1}, color);
            break;
        case FillMethod::Vertical:
            addRect(rect, {0, fromFar ? 1 - amount : 0}, {1, fromFar ? 1 : amount}, color);
            break;
        case FillMethod::Radial360:
            if (amount >= 1)
                addRect(rect, {0, 0}, {1, 1}, color);
            else
                addRadial(rect, image, color);
            break;
    }
    endPiece();
}

// A fan about the centre from the origin's edge through the corners the sweep passes: the
// square's edges are straight between corners, so the fan covers the wedge exactly.
void UiBatch::addRadial(const ScreenRect& rect, const Image& image, const Color& color) {
    static constexpr float kOriginAngles[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right …
    // Clamped because it indexes the table.
    const float start = kOriginAngles[std::clamp(image.fillOrigin, 0, 3)];
    // Angles are in uv space with y up, so a clockwise turn on screen makes them smaller.
    const float turn = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = std::clamp(image.fillAmount, 0.0f, 1.0f) * 2 * kPi;
    const UiVertex centre = corner(rect, glm::vec2(0.5f), color);
    UiVertex last = corner(rect, squareEdge(start), color);
    // The origins lie on edge midpoints, so the corners come every quarter turn from an eighth.
    for (float t = kPi / 4; t < sweep; t += kPi / 2) {
        // Half a fill sweeps π and passes corners at π/4 and 3π/4: two triangles here and a last
        // one after the loop.
        const UiVertex next = corner(rect, squareEdge(start + turn * t), color);
        addTriangle(centre, last, next);
        last = next;
    }
    addTriangle(centre, last, corner(rect, squareEdge(start + turn * sweep), color));
}

void UiBatch::addText(const Font& font, FontFace face, std::string_view text,
                      const ScreenRect& rect, float pixelSize, TextAlign align,
                      const Color& color) {
    beginPiece(UiShade::Text, 0);
    layoutText(font, face, text, rect, pixelSize, align, color, lines_, vertices_);
    endPiece();
}

void UiBatch::layoutText(const Font& font, FontFace face, std::string_view text,
                         const ScreenRect& rect, float pixelSize, TextAlign align,
                         const Color& color, std::vector<TextLine>& lines,
                         std::vector<UiVertex>& out) {
    if (text.empty() || pixelSize <= 0 || color.a <= 0 || !font.loaded()) return;
    const float scale = pixelSize / Font::kBakeSize;
    // The font works in pixels at its baked size, so the width is divided by the scale going in
    // and line widths are multiplied by it coming out.
    font.breakLines(text, face, rect.width / scale, lines);
    const float lineHeight = font.lineHeight(face) * scale;
    // Alignments count along rows of three: value 5 is row 1, column 2, the middle right. Half the
    // spare space times the row or column then gives 0, half or all of it.
    const int row = int(align) / 3, column = int(align) % 3;
    // Negative when the lines are taller than the rect: centred text then spills equally above and
    // below.
    const float spare = rect.height - lineHeight * float(lines.size());
    float baseline = rect.y + spare * 0.5f * float(row) + font.ascent(face) * scale;
    // Glyph boxes keep only the pixel of field the edge's smoothing reads: the rest of the reach
    // would be shaded for nothing.
    const float inset = std::clamp(float(Font::kReach) - 1.0f / scale, 0.0f, float(Font::kReach));
    // The same inset in atlas fractions, so that trimming a glyph's box does not stretch its
    // picture.
    const glm::vec2 uvInset(inset / float(Font::kAtlasWidth), inset / float(font.atlasHeight()));
    UiVertex v = corner(rect, glm::vec2(0.0f), color);
    // Returns a copy of v, which keeps its colour, so colour channels are converted once per text,
    // not per vertex.
    auto at = [&v](float x, float y, float u, float w) {
        v.position = {x, y};
        v.uv = {u, w};
        return v;
    };
    for (const TextLine& line : lines) {
        float pen = rect.x + (rect.width - line.width * scale) * 0.5f * float(column);
        for (std::size_t i = line.begin; i < line.end;) {
            // The loop has no step of its own: decode() moves i past the character it reads.
            const Glyph& g = font.glyph(face, Font::decode(text, i));
            if (g.visible) {
                const float x0 = pen + (g.x0 + inset) * scale, x1 = pen + (g.x1 - inset) * scale;
                const float y0 = baseline + (g.y0 + inset) * scale;
                const float y1 = baseline + (g.y1 - inset) * scale;
                const float u0 = g.u0 + uvInset.x, u1 = g.u1 - uvInset.x;
                const float v0 = g.v0 + uvInset.y, v1 = g.v1 - uvInset.y;
                const UiVertex a = at(x0, y0, u0, v0), b = at(x1, y0, u1, v0);
                const UiVertex c = at(x1, y1, u1, v1), d = at(x0, y1, u0, v1);
                addTriangleTo(out, a, b, c);
                addTriangleTo(out, a, c, d);
            }
            // Also for glyphs that are not visible, so that blanks take up their width.
            pen += g.advance * scale;
        }
        baseline += lineHeight;
    }
}

glm::vec2 UiBatch::measure(const Font& font, FontFace face, std::string_view text, float pixelSize,
                           float maxWidth) {
    if (!font.loaded()) return glm::vec2(0.0f);
    const float scale = pixelSize / Font::kBakeSize;
    font.breakLines(text, face, maxWidth / scale, lines_);
    float widest = 0;
    for (const TextLine& line : lines_)
        widest = std::max(widest, line.width);
    // Height counts the lines after wrapping at maxWidth, in the same units as layoutText(), so a
    // rect of this size matches what it lays out.
    return {widest * scale, font.lineHeight(face) * scale * float(lines_.size())};
}

void UiBatch::addRoundedBox(const ScreenRect& rect, float radius, const Color& color) {
    const glm::vec2 half(rect.width * 0.5f, rect.height * 0.5f);
    UiVertex v = corner(rect, glm::vec2(0.0f), color);
    // Shape is half the size and the radius, held to the shorter half: a 100 × 40 box asked for 30
    // gets 20, and its ends become half circles.
    v.shape = {half, std::min({radius, half.x, half.y})};
    auto at = [&](float fx, float fy) {
        v.position = {rect.x + fx * rect.width, rect.y + fy * rect.height};
        // Pixels from the centre, not texture coordinates: the shader measures its distance to the
        // outline from them. At that 100 × 40 box's corner, (50, 20), the point lies about 8
        // pixels outside and is clear; on the outline itself half the alpha is left.
        v.uv = (glm::vec2(fx, fy) * 2.0f - 1.0f) * half;
        return v;
    };
    const UiVertex a = at(0, 0), b = at(1, 0), c = at(1, 1), d = at(0, 1);
    beginPiece(UiShade::RoundedBox, 0);
    addTriangle(a, b, c);
    addTriangle(a, c, d);
    endPiece();
}

void UiBatch::addLabel(const ScreenRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax,
                       const Color& color, unsigned texture) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    UiVertex v = corner(rect, glm::vec2(0.0f), color);
    auto at = [&](float fx, float fy) {
        v.position = {rect.x + fx * rect.width, rect.y + fy * rect.height};
        // Here uvMin belongs to the top left and v runs down, with no flip as in corner(), whose
        // uv is overwritten.
        v.uv = glm::mix(uvMin, uvMax, glm::vec2(fx, fy));
        return v;
    };
    const UiVertex a = at(0, 0), b = at(1, 0), c = at(1, 1), d = at(0, 1);
    beginPiece(UiShade::Label, texture);
    addTriangle(a, b, c);
    addTriangle(a, c, d);
    endPiece();
}

}  // namespace sky
