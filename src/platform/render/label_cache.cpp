#include "platform/render/label_cache.h"

#include <cmath>

namespace sky {

namespace {

constexpr Color kCoverage{1, 1, 1, 1};
// Cells keep a pixel apart, so that no label ever reads its neighbour's edge.
constexpr int kGap = 1;

// A label hidden for a moment (a menu closed and opened again) keeps its pixels this many
// frames, unless the room is wanted.
constexpr unsigned kKeptFrames = 300;

int parityOf(int v) {
    return v & 1;  // two's complement: odd negatives too
}

}  // namespace

LabelCache::LabelCache(int width, int height) : atlas_(width, height) {}

const PlacedLabel* LabelCache::place(const void* owner, const Font& font, FontFace face,
                                     std::string_view text, const ScreenRect& rect, float pixelSize,
                                     TextAlign align, int screenHeight) {
    const glm::vec2 origin(rect.x, rect.y), whole = glm::floor(origin);
    const glm::vec2 size(rect.width, rect.height), fraction = origin - whole;
    const glm::ivec2 parity(parityOf(int(whole.x)), parityOf(int(whole.y) + screenHeight));
    auto [it, added] = entries_.try_emplace(owner);
    Entry& entry = it->second;
    const bool same = !added && entry.text == text && entry.face == face && entry.align == align &&
                      entry.pixelSize == pixelSize && entry.size == size &&
                      entry.fraction == fraction && entry.parity == parity;
    if (!same) {
        releaseCell(entry);
        entry.text.assign(text);
        entry.face = face;
        entry.align = align;
        entry.pixelSize = pixelSize;
        entry.size = size;
        entry.fraction = fraction;
        entry.parity = parity;
        entry.drawn = false;
    }
    entry.frame = frame_;
    if (!entry.drawn && !draw(entry, font)) return nullptr;
    const AtlasCell& cell = entry.cell;
    const glm::vec2 at = whole + entry.offset;
    const float rows = float(atlas_.height());
    placed_.rect = {at.x, at.y, float(cell.width), float(cell.height)};
    // The atlas is drawn with the screen's orientation: its top row is the texture's last.
    placed_.uvMin = {float(cell.x), rows - float(cell.y)};
    placed_.uvMax = {float(cell.x + cell.width), rows - float(cell.y + cell.height)};
    return &placed_;
}

// Lays the text out at its fraction of a pixel, as it would be drawn on screen, and moves the
// glyphs by whole pixels into a free cell: shown back pixel for pixel, it is the same picture.
// GL shades pixels in blocks of 2×2 and the text's edge smoothing reads its change across a
// block, so the cell starts on the screen's parity of column and row (the atlas is as many rows
// even): the same pixels share a block as on screen.
bool LabelCache::draw(Entry& entry, const Font& font) {
    glyphs_.clear();
    const ScreenRect local{entry.fraction.x, entry.fraction.y, entry.size.x, entry.size.y};
    UiBatch::layoutText(font, entry.face, entry.text, local, entry.pixelSize, entry.align,
                        kCoverage, lines_, glyphs_);
    if (glyphs_.empty()) {
        entry.drawn = true;
        return true;
    }
    glm::vec2 min(1e30f), max(-1e30f);
    for (const UiVertex& v : glyphs_) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
    min = glm::floor(min);
    const glm::ivec2 extent = glm::ivec2(glm::ceil(max) - min);
    const glm::ivec2 wanted = extent + kGap + 1;
    std::optional<AtlasCell> room = atlas_.allocate(wanted.x, wanted.y);
    if (!room) {
        dropUnplaced(0);
        room = atlas_.allocate(wanted.x, wanted.y);
    }
    if (!room) return false;
    const glm::ivec2 start = glm::ivec2(min) + entry.parity * glm::ivec2(1, -1);
    const int x = room->x + parityOf(start.x - room->x);
    const int y = room->y + parityOf(start.y - room->y);
    entry.room = *room;
    entry.cell = {x, y, extent.x, extent.y};
    entry.offset = min;
    entry.drawn = true;
    const glm::vec2 shift = glm::vec2(float(x), float(y)) - min;
    for (UiVertex v : glyphs_) {
        v.position += shift;
        pendingVertices_.push_back(v);
    }
    pendingCells_.push_back(entry.cell);
    return true;
}

void LabelCache::releaseCell(Entry& entry) {
    if (entry.room.width > 0) atlas_.release(entry.room);
    entry.room = entry.cell = {};
}

void LabelCache::endFrame() {
    dropUnplaced(kKeptFrames);
    ++frame_;
}

void LabelCache::dropUnplaced(unsigned framesAgo) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.frame <= framesAgo) {
            ++it;
            continue;
        }
        releaseCell(it->second);
        it = entries_.erase(it);
    }
}

void LabelCache::clearPending() {
    pendingCells_.clear();
    pendingVertices_.clear();
}

}  // namespace sky
