#include "platform/render/label_atlas.h"

#include <algorithm>

namespace sky {

namespace {

// Shelf heights come in steps, so that labels whose sizes differ by a pixel share a shelf.
constexpr int kShelfStep = 8;

}  // namespace

LabelAtlas::LabelAtlas(int width, int height) : width_(width), height_(height) {}

std::optional<AtlasCell> LabelAtlas::takeFrom(Shelf& shelf, int width) {
    for (std::size_t i = 0; i < shelf.spans.size(); ++i) {
        Span& span = shelf.spans[i];
        if (span.used || span.width < width) continue;
        const AtlasCell cell{span.x, shelf.y, width, shelf.height};
        if (span.width > width)
            shelf.spans.insert(shelf.spans.begin() + std::ptrdiff_t(i) + 1,
                               {span.x + width, span.width - width, false});
        shelf.spans[i] = {cell.x, width, true};
        ++inUse_;
        return cell;
    }
    return std::nullopt;
}

// The lowest shelf that fits without wasting more than half its height; else an empty shelf
// tall enough; else the empty shelves at the bottom become one of the height wanted, or a new
// shelf opens below the others. Shelves are kept when they empty, so that a label changing every
// frame reuses its storage.
std::optional<AtlasCell> LabelAtlas::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
    const int rowHeight = std::min((height + kShelfStep - 1) / kShelfStep * kShelfStep, height_);
    for (Shelf& shelf : shelves_)
        if (shelf.height >= height && shelf.height <= rowHeight * 2)
            if (auto cell = takeFrom(shelf, width)) return cell;
    auto empty = [](const Shelf& shelf) { return shelf.spans.size() == 1 && !shelf.spans[0].used; };
    for (Shelf& shelf : shelves_)
        if (empty(shelf) && shelf.height >= height) return takeFrom(shelf, width);
    while (shelves_.size() >= 2 && empty(shelves_.back()) && empty(shelves_[shelves_.size() - 2]))
        shelves_.pop_back();
    if (!shelves_.empty() && empty(shelves_.back())) {
        Shelf& last = shelves_.back();
        if (last.y + rowHeight > height_) return std::nullopt;
        last.height = rowHeight;
        return takeFrom(last, width);
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + rowHeight > height_) return std::nullopt;
    shelves_.push_back({top, rowHeight, {{0, width_, false}}});
    return takeFrom(shelves_.back(), width);
}

void LabelAtlas::release(const AtlasCell& cell) {
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(),
                              [&](const Shelf& s) { return s.y == cell.y; });
    if (shelf == shelves_.end()) return;
    std::vector<Span>& spans = shelf->spans;
    auto span = std::find_if(spans.begin(), spans.end(),
                             [&](const Span& s) { return s.x == cell.x && s.used; });
    if (span == spans.end()) return;
    span->used = false;
    --inUse_;
    // Free neighbours join, so that the shelf's free room stays in as few spans as it can.
    if (auto next = span + 1; next != spans.end() && !next->used) {
        span->width += next->width;
        span = spans.erase(next) - 1;
    }
    if (span != spans.begin() && !(span - 1)->used) {
        (span - 1)->width += span->width;
        spans.erase(span);
    }
}

}  // namespace sky
