/*
 * Checks label drawing at three depths: the atlas that hands out rectangles, the cache that puts
 * texts into those rectangles, and whole screens drawn through a renderer and read back as pixels.
 * The atlas and cache tests need no window, and follow a cell from being handed out to being
 * released, counting that none is lost. The drawing tests open a hidden window first and skip
 * themselves when no context can be made. There the order is load, run a frame, draw, then read
 * the image or the batch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/render/font.h"
#include "platform/render/label_atlas.h"
#include "platform/render/label_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/menu_screen.h"

namespace sky::test {
namespace {

// The comparisons are strict, so cells that merely share an edge are apart: one at x 0 with width
// 37 and one at x 37 pass, since 37 < 37 is false.
bool overlap(const AtlasCell& a, const AtlasCell& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Compares each pair once by looking back at earlier cells only, and reports the positions in the
// list, so a failure names both cells.
void expectApartAndInside(const std::vector<AtlasCell>& cells, int width, int height) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const AtlasCell& c = cells[i];
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= width && c.y + c.height <= height)
            << "cell " << i << " leaves the atlas";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(c, cells[j])) << "cells " << j << " and " << i;
    }
}

// Sizes of labels as screens have them: many short lines of a few heights, some wide titles.
struct SizeMix {
    const char* name;
    std::vector<std::pair<int, int>> sizes;
};

class AtlasPacking : public ::testing::TestWithParam<SizeMix> {};

TEST_P(AtlasPacking, CellsNeverOverlapAndAllTheRoomComesBack) {
    LabelAtlas atlas(512, 256);
    std::vector<AtlasCell> cells;
    for (int round = 0; round < 3; ++round) {
        // A refused size is skipped, not failed: 200 cells of 120 by 30 need 720000 pixels and
        // this atlas has 131072. What counts is that the cells it did give are sound.
        for (auto [w, h] : GetParam().sizes)
            if (auto cell = atlas.allocate(w, h)) {
                // A cell may be larger than asked, so later checks use the cell's own size.
                EXPECT_GE(cell->width, w);
                EXPECT_GE(cell->height, h);
                cells.push_back(*cell);
            }
        ASSERT_FALSE(cells.empty());
        // The list still holds survivors of earlier rounds, so new cells are also checked against
        // old ones around the gaps.
        expectApartAndInside(cells, atlas.width(), atlas.height());
        // Every other cell back, then the room they leave is used again.
        for (std::size_t i = 0; i < cells.size(); i += 2)
            atlas.release(cells[i]);
        // Forgets the same even positions just released, so the list again matches what the atlas
        // has in use: of five cells, 0, 2 and 4 go and two stay.
        std::erase_if(cells,
                      [&, i = std::size_t(0)](const AtlasCell&) mutable { return i++ % 2 == 0; });
        EXPECT_EQ(atlas.cellsInUse(), int(cells.size()));
    }
    for (const AtlasCell& cell : cells)
        atlas.release(cell);
    EXPECT_EQ(atlas.cellsInUse(), 0);
    // A free count of zero is not enough: this passes only if the released pieces have joined up
    // again into one 512 by 256 space.
    EXPECT_TRUE(atlas.allocate(512, 256)) << "room was lost";
    EXPECT_FALSE(atlas.allocate(1, 1)) << "the whole atlas is one cell";
}

INSTANTIATE_TEST_SUITE_P(
    Labels, AtlasPacking,
    ::testing::Values(SizeMix{"ShortLines", std::vector<std::pair<int, int>>(300, {37, 17})},
                      SizeMix{"MixedHeights",
                              {{90, 20},
                               {40, 33},
                               {200, 60},
                               {12, 9},
                               {70, 20},
                               {300, 41},
                               {8, 100},
                               {511, 7},
                               {64, 64}}},
                      SizeMix{"Overfull", std::vector<std::pair<int, int>>(200, {120, 30})}),
    [](const auto& info) { return std::string(info.param.name); });

// One pixel too wide, one too high, and an empty width are all refused, and a refusal must not
// count as a cell in use.
TEST(AtlasPacking, RefusesWhatCannotFit) {
    LabelAtlas atlas(64, 32);
    EXPECT_FALSE(atlas.allocate(65, 4));
    EXPECT_FALSE(atlas.allocate(4, 33));
    EXPECT_FALSE(atlas.allocate(0, 4));
    EXPECT_EQ(atlas.cellsInUse(), 0);
}

// The font is read once, on the first call, and shared for the rest of the run. The check stands
// outside the initialiser so that each test using a font that failed to load reports it, not just
// the first.
const Font& font() {
    static Font f;
    static const bool loaded = [] {
        std::string error;
        return f.read(executableDir() + "/fonts/" + Font::kBakedFile, error);
    }();
    EXPECT_TRUE(loaded);
    return f;
}

// Turns a label's texture corners back into an atlas cell. They are in pixels, with y counted from
// the bottom, so uvMin has the larger y. With 1024 rows, y from 1000 down to 960 gives a cell at y
// 24, 40 high.
AtlasCell cellOf(const PlacedLabel& label, const LabelCache& cache) {
    const glm::vec2 lo = label.uvMin, hi = label.uvMax;
    const int rows = cache.atlas().height();
    return {int(lo.x), rows - int(lo.y), int(hi.x - lo.x), int(lo.y - hi.y)};
}

// Labels are drawn into the atlas once, again only when they change, and each keeps cells of
// its own; labels gone from the screen give their room back.
TEST(LabelCache, DrawsALabelOnceAgainWhenItChangesAndKeepsLabelsApart) {
    LabelCache cache(UiPass::kLabelAtlasWidth, UiPass::kLabelAtlasHeight);
    // The fractional corner matters: with whole numbers the check for whole pixels below would
    // prove nothing.
    const ScreenRect rect{100.25f, 40.5f, 300, 40};
    // Returns a copy, so earlier results can be compared after later calls to the cache. A failed
    // placing gives an empty label and the test runs on.
    auto place = [&](const void* owner, std::string_view text, const ScreenRect& r) {
        const PlacedLabel* label =
            cache.place(owner, font(), FontFace::Regular, text, r, 24, TextAlign::MiddleLeft, 720);
        EXPECT_TRUE(label) << text;
        return label ? *label : PlacedLabel{};
    };
    // Only the addresses are used, as the identities of the labels; the values are never read.
    int owner[200];
    const PlacedLabel first = place(&owner[0], "Score 10", rect);
    EXPECT_FALSE(cache.pendingVertices().empty());
    EXPECT_EQ(cache.pendingCells().size(), 1u);
    EXPECT_NEAR(first.rect.x, rect.x, 4);
    EXPECT_EQ(first.rect.x, std::floor(first.rect.x)) << "shown on whole pixels";
    // Stands in for the renderer having drawn the queue. Without it the next check would find the
    // old vertices still waiting.
    cache.clearPending();
    cache.endFrame();

    place(&owner[0], "Score 10", rect);
    EXPECT_TRUE(cache.pendingVertices().empty()) << "an unchanged label is not drawn again";
    cache.endFrame();
    const PlacedLabel changed = place(&owner[0], "Score 1000", rect);
    // The limit is eight times six, and "Score 1000" has nine letters and digits.
    EXPECT_GT(cache.pendingVertices().size(), 6u * 8) << "the new text is drawn";
    EXPECT_GT(changed.rect.width, first.rect.width);
    cache.clearPending();
    cache.endFrame();
    EXPECT_EQ(cache.atlas().cellsInUse(), 1) << "the old text's room came back";

    std::vector<AtlasCell> cells;
    // Ten labels to a row at fractional steps, so label 37 sits at about 870.1, 92.1. Owner 0 is
    // used again, which replaces its "Score 1000" and keeps the total at 200, not 201.
    for (int i = 0; i < 200; ++i) {
        const ScreenRect r{float(i % 10) * 124.3f, float(i / 10) * 30.7f, 116, 30};
        cells.push_back(cellOf(place(&owner[i], "Bike " + std::to_string(i) + " XP", r), cache));
    }
    expectApartAndInside(cells, cache.atlas().width(), cache.atlas().height());
    EXPECT_EQ(cache.labels(), 200u);
    cache.clearPending();
    // Nothing is placed in these frames, so the labels go unused long enough for the cache to drop
    // them.
    for (int frame = 0; frame < 400; ++frame)
        cache.endFrame();
    EXPECT_EQ(cache.labels(), 0u);
    EXPECT_EQ(cache.atlas().cellsInUse(), 0) << "labels no longer shown leak their room";
}

// Drawing needs a GL context: SDL's offscreen driver gives one without a display.
class LabelDrawing : public ::testing::Test {
protected:
    // Leaves window null on either failure, with the reason in error, so a test has one thing to
    // check before it draws.
    void open(int width, int height) {
        window = Window::openHidden(width, height, error);
        if (window && !renderer().startDrawing(window->flavour(), error)) window.reset();
    }
    // Must come before the members are destroyed: window is declared after screen and so goes
    // first, while the renderer inside screen would still be drawing with its context.
    void TearDown() override {
        if (renderer().drawing()) renderer().stopDrawing();
    }
    Renderer& renderer() { return screen.game.engine().renderer(); }
    Bitmap draw() {
        int w = 0, h = 0;
        window->drawableSize(w, h);
        renderer().draw(w, h);
        return renderer().capture();
    }
    // Keeps just the green channel of the object's rectangle, row by row. The object must have a
    // screen rectangle. Equal vectors mean equal pictures only where the rectangles have the same
    // size.
    std::vector<std::uint8_t> pixelsOf(const Bitmap& image, std::string_view path) {
        const ScreenRect r = *screen.game.engine().ui().screenRectOf(screen.game.find(path));
        std::vector<std::uint8_t> out;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                out.push_back(image.pixel(x, y)[1]);
        return out;
    }

    MenuScreen screen;
    std::unique_ptr<Window> window;
    std::string error;
};

// Two labels a whole number of pixels apart: the same text draws the same pixels in both.
constexpr const char* kTwoLabels = R"({ "objects": [
  { "name": "MainCamera", "components": [ { "type": "Camera", "clearFlags": "color",
      "backgroundColor": [0, 0, 0] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "A", "components": [ { "type": "RectTransform", "anchoredPosition": [-200, 0],
        "sizeDelta": [300, 80] }, { "type": "Text", "text": "Level 1", "fontSize": 40,
        "color": [0, 1, 0] } ] },
    { "name": "B", "components": [ { "type": "RectTransform", "anchoredPosition": [200, 0],
        "sizeDelta": [300, 80] }, { "type": "Text", "text": "Level 20", "fontSize": 40,
        "color": [0, 1, 0] } ] } ] } ] })";

TEST_F(LabelDrawing, AChangedTextShowsTheNewText) {
    open(1280, 720);
    if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
    screen.game.loadJson(kTwoLabels);
    screen.game.frames(1);
    Bitmap image = draw();
    // Shows first that the comparison can tell two texts apart, or the equality below would mean
    // little.
    EXPECT_NE(pixelsOf(image, "Canvas/A"), pixelsOf(image, "Canvas/B"));
    screen.game.component<Text>("Canvas/A").text = "Level 20";
    screen.game.frames(1);
    image = draw();
    EXPECT_EQ(pixelsOf(image, "Canvas/A"), pixelsOf(image, "Canvas/B"));
    screen.game.component<Text>("Canvas/B").text = "Level 1";
    // Red has no green in it and the background is black, so the whole rectangle must now read
    // close to zero in the channel compared.
    screen.game.component<Text>("Canvas/A").color = Color{1, 0, 0, 1};
    screen.game.frames(1);
    image = draw();
    EXPECT_NE(pixelsOf(image, "Canvas/A"), pixelsOf(image, "Canvas/B"));
    const std::vector<std::uint8_t> a = pixelsOf(image, "Canvas/A");
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](std::uint8_t g) { return g < 8; }))
        << "the new colour is shown";
}

// On a phone's screen every text of the shipped screens fits the atlas: none is left to be
// drawn glyph by glyph.
TEST_F(LabelDrawing, EveryShippedScreensTextsAreLabels) {
    open(2340, 1080);
    if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
    for (const char* scene :
         {"Main Menu", "Level Selection", "ScifiGarage", "Scifi Gameplay", "Game Over"}) {
        screen.open(scene);
        draw();
        // Read after draw, as the batch describes the frame just drawn.
        const UiBatch& batch = renderer().uiPass()->batch();
        int labels = 0;
        for (const UiDraw& d : batch.draws()) {
            EXPECT_NE(d.shade, UiShade::Text) << scene;
            // A label is one rectangle of six vertices, so a draw of 18 counts as three labels.
            labels += d.shade == UiShade::Label ? int(d.count / 6) : 0;
        }
        // Guards against a screen that passes merely because it drew no text.
        EXPECT_GT(labels, 0) << scene;
    }
}

}  // namespace
}  // namespace sky::test
