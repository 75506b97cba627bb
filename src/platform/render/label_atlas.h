#pragma once

#include <optional>
#include <vector>

namespace sky {

// A rectangle of the label atlas, in pixels from its top-left corner.
struct AtlasCell {
    int x = 0, y = 0, width = 0, height = 0;
};

// Places rectangles of any size in a fixed area and takes them back: shelves of rows, each cut
// into spans, so that labels of one size share a shelf and a freed span is used again. Needs
// no GL; storage grows only when a shelf is opened.
class LabelAtlas {
public:
    LabelAtlas(int width, int height);

    // A free cell of at least width × height; none when the area has no room for it.
    std::optional<AtlasCell> allocate(int width, int height);
    // Gives back a cell `allocate` handed out.
    void release(const AtlasCell& cell);

    int width() const { return width_; }
    int height() const { return height_; }
    // How many cells are out.
    int cellsInUse() const { return inUse_; }

private:
    struct Span {
        int x, width;
        bool used;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> spans;  // left to right, covering the shelf's width
    };
    std::optional<AtlasCell> takeFrom(Shelf& shelf, int width);

    int width_, height_;
    int inUse_ = 0;
    std::vector<Shelf> shelves_;  // top to bottom
};

}  // namespace sky
