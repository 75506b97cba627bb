#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/font.h"
#include "platform/render/label_atlas.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/rect_transform.h"

namespace sky {

enum class TextAlign;

// Where a label's image is: `rect` on screen in whole pixels, showing `uvMin` … `uvMax` of the
// atlas in texels, GL's rows (an empty rectangle: the text has nothing to draw). Whole texels:
// each pixel reads its own, with no filtering.
struct PlacedLabel {
    ScreenRect rect;
    glm::vec2 uvMin, uvMax;
};

// Texts drawn once into an atlas of one-channel coverage and shown from there, so that a label
// costs the GL one rectangle a frame instead of two triangles a glyph. A label is drawn again
// only when its text, face, size, rectangle or its position's fraction of a pixel changes; its
// colour is applied when it is shown. Labels not shown for a while give their room back. Needs no
// GL: it hands out the glyph triangles still to be drawn into the atlas.
class LabelCache {
public:
    LabelCache(int width, int height);

    // Where `owner`'s text is this frame on a screen `screenHeight` pixels high; nullptr when
    // the atlas has no room for it (draw its glyphs instead).
    const PlacedLabel* place(const void* owner, const Font& font, FontFace face,
                             std::string_view text, const ScreenRect& rect, float pixelSize,
                             TextAlign align, int screenHeight);
    // Ends a frame: labels not placed for a while give their room back (sooner when a label
    // wants room).
    void endFrame();

    // The cells drawn since the last clearPending(), to be cleared, and the glyph triangles to
    // draw in them, in atlas pixels (top-left origin), white.
    const std::vector<AtlasCell>& pendingCells() const { return pendingCells_; }
    const std::vector<UiVertex>& pendingVertices() const { return pendingVertices_; }
    void clearPending();

    const LabelAtlas& atlas() const { return atlas_; }
    std::size_t labels() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        FontFace face{};
        TextAlign align{};
        float pixelSize = 0;
        glm::vec2 size{0.0f}, fraction{0.0f};
        glm::ivec2 parity{0};  // of the pixel the label starts at, in GL's rows
        bool drawn = false;    // false: not yet, or the atlas had no room
        AtlasCell room;        // what the atlas handed out; empty: nothing to draw
        AtlasCell cell;        // the label's pixels in it
        glm::vec2 offset{0.0f};
        unsigned frame = 0;
    };
    bool draw(Entry& entry, const Font& font);
    void releaseCell(Entry& entry);
    // Forgets the labels last placed more than `framesAgo` frames ago.
    void dropUnplaced(unsigned framesAgo);

    LabelAtlas atlas_;
    std::unordered_map<const void*, Entry> entries_;
    std::vector<UiVertex> glyphs_;
    std::vector<TextLine> lines_;
    std::vector<AtlasCell> pendingCells_;
    std::vector<UiVertex> pendingVertices_;
    PlacedLabel placed_;
    unsigned frame_ = 1;
};

}  // namespace sky
