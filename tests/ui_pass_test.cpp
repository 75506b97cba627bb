/*
 * Checks fonts, the batching of UI elements into draws, and the pixels that come out. The font and
 * batching tests need no window: they put elements into a UiBatch and read back its vertices and
 * draws. The drawing tests load a scene from JSON into a TestGame, draw it in a hidden window and
 * look at the captured pixels, and they skip themselves when no GL context can be had. One font,
 * loaded on first use, is shared by the tests that handle text directly, so they assert that it
 * loaded before going on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/device/device_services.h"
#include "platform/render/bitmap.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_batch.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// The static initialisers run on the first call alone, so the TrueType files are read once per
// process. A failed load is reported in whichever test called first; later tests notice it through
// loaded().
const Font& font() {
    static Font f;
    static const bool loaded = [] {
        const std::string dir = executableDir() + "/fonts/";
        std::string error;
        bool ok = f.load(dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf", error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)loaded;
    return f;
}

// breakLines gives ranges of offsets into the text, not strings, so the pieces are cut out here
// for comparing. As the cases below show, a maxWidth of 0 sets no limit.
std::vector<std::string> lineTexts(std::string_view text, float maxWidth) {
    std::vector<TextLine> lines;
    font().breakLines(text, FontFace::Regular, maxWidth, lines);
    std::vector<std::string> out;
    for (const TextLine& l : lines)
        out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

TEST(Font, BreaksLinesAtNewlinesAndAfterTheLastSpaceThatFits) {
    ASSERT_TRUE(font().loaded());
    // Widths are given in advances of 'm', so the cases hold at whatever size the font is baked.
    // At 5.5 of them "mm mm" fits, being four letters and a space, while a third pair would need
    // six letters and two spaces.
    const float em = font().glyph(FontFace::Regular, 'm').advance;
    EXPECT_EQ(lineTexts("mm mm mm", 0), (std::vector<std::string>{"mm mm mm"}));
    EXPECT_EQ(lineTexts("mm mm mm", em * 5.5f), (std::vector<std::string>{"mm mm", "mm"}));
    EXPECT_EQ(lineTexts("one\ntwo", 0), (std::vector<std::string>{"one", "two"}));
    // A word longer than the line is cut where it runs over.
    EXPECT_EQ(lineTexts("mmmmm", em * 2.5f), (std::vector<std::string>{"mm", "mm", "m"}));
    // Empty text still makes one empty line, so a caller can count on at least one.
    EXPECT_EQ(lineTexts("", 100), (std::vector<std::string>{""}));
}

TEST(Font, ReadsUtf8AndDrawsWhatItLacksAsAQuestionMark) {
    ASSERT_TRUE(font().loaded());
    std::string_view text = "a\xC3\xA9\xE2\x80\xA6\xE4\xB8\xAD\xFF";  // a é … 中, then a stray byte
    std::vector<char32_t> read;
    // decode takes the offset by reference and moves it past what it read; the loop has no step of
    // its own and ends only because of that. Here ten bytes become five code points, of 1, 2, 3, 3
    // and 1 bytes.
    for (std::size_t at = 0; at < text.size();)
        read.push_back(Font::decode(text, at));
    EXPECT_EQ(read, (std::vector<char32_t>{'a', 0xE9, 0x2026, 0x4E2D, '?'}));
    const Glyph& question = font().glyph(FontFace::Regular, '?');
    // The addresses are compared, not the contents: a character the font lacks must give the very
    // record of the question mark. This relies on glyph() returning a reference to a stored glyph.
    EXPECT_EQ(&font().glyph(FontFace::Regular, 0x4E2D), &question);
    EXPECT_NE(&font().glyph(FontFace::Regular, 0x2026), &question);
    // Bold may come out a hair narrower than regular, up to one percent, but not more.
    EXPECT_GT(font().glyph(FontFace::Bold, 'W').advance,
              font().glyph(FontFace::Regular, 'W').advance * 0.99f);
    EXPECT_LE(font().atlasHeight(), 2048) << "beyond the texture size every phone's GL takes";
}

// Binary mode keeps bytes such as line ends and 0x1A as they are on any platform. A file that
// cannot be opened gives an empty vector, not an error.
std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of this statement and the file
// can be read straight after. Opening it truncates, which lets one path serve for several contents
// in turn.
void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The font the build baked next to the game is the one baking the TrueType files gives.
TEST(BakedFont, TheBuildsFileHoldsTheFontBakingGives) {
    ASSERT_TRUE(font().loaded());
    Font baked;
    std::string error;
    // Unlike load(), read() takes a single file holding both faces, so this test depends on the
    // build having put that file beside the executable.
    ASSERT_TRUE(baked.read(executableDir() + "/fonts/" + Font::kBakedFile, error)) << error;
    EXPECT_EQ(baked.atlas(), font().atlas());
    EXPECT_EQ(baked.atlasHeight(), font().atlasHeight());
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        // Metrics are compared exactly, without a tolerance: the same bake must give the same
        // floats, and reading them back must not round them.
        EXPECT_EQ(baked.lineHeight(face), font().lineHeight(face));
        EXPECT_EQ(baked.ascent(face), font().ascent(face));
        // The sample mixes ASCII, an accented letter, punctuation and symbols. U+4E2D is one the
        // font lacks, so for it the two fallback glyphs are compared.
        for (char32_t c : {U'A', U'g', U'\u00e9', U'\u2026', U'\u2605', U'\u4e2d'}) {
            const Glyph &a = baked.glyph(face, c), &b = font().glyph(face, c);
            EXPECT_EQ(std::tie(a.x0, a.y1, a.u0, a.v1, a.advance, a.visible),
                      std::tie(b.x0, b.y1, b.u0, b.v1, b.advance, b.visible));
        }
    }
}

// A damaged baked file is refused with its reason, and the font keeps what it had.
TEST(BakedFont, ADamagedFileIsRefusedAndChangesNothing) {
    ASSERT_TRUE(font().loaded());
    const std::string dir = ::testing::TempDir();
    const std::string good = dir + "/good.sdf";
    // The undamaged file comes from save(), not from the build, so this test also covers writing a
    // font and reading it back.
    ASSERT_TRUE(font().save(good));
    const std::vector<char> bytes = fileBytes(good);
    // Makes sure that the offsets changed below, the largest being 64, and the 100 bytes cut from
    // the end lie within the file.
    ASSERT_GT(bytes.size(), 4096u);
    struct Damage {
        const char* what;
        std::vector<char> bytes;
    };
    // Copies the good bytes before changing one, so each case has a single fault and cannot
    // inherit another's.
    auto with = [&](std::size_t at, char value) {
        std::vector<char> b = bytes;
        b[at] = value;
        return b;
    };
    // The first glyph record follows the tag (8), the height (4), a face's metrics (8) and its
    // count (4); its "visible" flag is the last of its 41 bytes.
    const std::size_t firstGlyph = 8 + 4 + 8 + 4;
    // The height takes bytes 8 to 11, lowest first, so 0x7f in byte 11 makes it more than two
    // billion. The last case adds one byte to a whole font, which shows that data left over after
    // the glyphs is refused too.
    const Damage damages[] = {
        {"empty", {}},
        {"another tag", with(0, 'X')},
        {"a huge height", with(11, 0x7f)},
        {"a glyph out of place", with(firstGlyph, 9)},
        {"a flag that is not one", with(firstGlyph + 40, 7)},
        {"cut short", std::vector<char>(bytes.begin(), bytes.end() - 100)},
        {"more than a font",
         [&] {
             std::vector<char> b = bytes;
             b.push_back(0);
             return b;
         }()},
    };
    // The reader first takes in the good file, so that it holds something a failed read could
    // spoil.
    Font reader;
    std::string error;
    ASSERT_TRUE(reader.read(good, error)) << error;
    for (const Damage& d : damages) {
        const std::string path = dir + "/damaged.sdf";
        writeBytes(path, d.bytes);
        // Cleared each time, so that a reason left by the previous case cannot pass for one given
        // by this read.
        error.clear();
        EXPECT_FALSE(reader.read(path, error)) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
        // Looks at both the atlas and a glyph, since a reader that filled them one after the other
        // could have replaced just one when it met the damage.
        EXPECT_EQ(reader.atlas(), font().atlas()) << d.what;
        EXPECT_EQ(reader.glyph(FontFace::Bold, 'W').advance,
                  font().glyph(FontFace::Bold, 'W').advance)
            << d.what;
    }
    EXPECT_FALSE(reader.read(dir + "/missing.sdf", error));
}

// Whether a point lies inside any triangle the batch made.
bool drawnAt(const UiBatch& batch, const glm::vec2& p) {
    // The vertices are a plain triangle list, three to a triangle with no indices.
    const std::vector<UiVertex>& v = batch.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        // Twice the signed area of the triangle made by the edge and p: its sign tells on which
        // side of the edge p lies, and zero means on it.
        auto side = [&](glm::vec2 from, glm::vec2 to) {
            return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        // Inside means on the same side of the three edges. Both signs are accepted, so the
        // winding of a triangle does not matter, and a point on an edge counts as covered.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
}

// One fill to draw. The numbering of the origins depends on the method: the straight fills below
// use 0 and 1, the radial ones 0 to 3.
struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    // Indexed by the enum's value, so the names must stay in the order of FillMethod, and a new
    // method needs a name here before it is used in a case.
    const char* methods[] = {"Horizontal", "Vertical", "Radial360"};
    *os << methods[int(c.method)] << " from " << c.origin
        << (c.clockwise ? " clockwise " : " anticlockwise ") << c.amount;
}

class DrawnFills : public ::testing::TestWithParam<FillCase> {};

// On a wide rectangle, so that a radial sweep is measured in the image's own fractions.
TEST_P(DrawnFills, CoverExactlyThePointsTheImageShows) {
    // Compares two separate answers to the same question: the triangles the batch makes for the
    // image, and Image::covers. If either changes alone, what is seen and what the image says it
    // covers drift apart.
    const FillCase c = GetParam();
    Image image;
    image.setFillMethod(c.method);
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const ScreenRect rect{40, 20, 300, 120};
    UiBatch batch;
    batch.addImage(rect, image, Color::white(), 0);
    // Mismatches are counted and checked once at the end, so a broken case gives one failure, not
    // up to 1120, one for each of the 32 by 35 sample points.
    int wrong = 0;
    // Sample points off the grid of exact halves and quarters, where an edge could sit.
    for (float fy = 0.013f; fy < 1; fy += 0.031f)
        for (float fx = 0.007f; fx < 1; fx += 0.029f) {
            // covers() measures up from the lower edge while screen y runs down, hence 1 - fy: fy
            // = 0.25 is y = 20 + 0.75 * 120 = 110.
            const glm::vec2 screen(rect.x + fx * rect.width, rect.y + (1 - fy) * rect.height);
            wrong += drawnAt(batch, screen) != image.covers({fx, fy});
        }
    EXPECT_EQ(wrong, 0);
}

// The last two cases are the ends of the range: at 1 the whole rectangle must be covered without a
// gap, and at 0 no sample point may be.
INSTANTIATE_TEST_SUITE_P(Methods, DrawnFills,
                         ::testing::Values(FillCase{FillMethod::Horizontal, 0, true, 0.5f},
                                           FillCase{FillMethod::Horizontal, 1, true, 0.3f},
                                           FillCase{FillMethod::Vertical, 0, true, 0.7f},
                                           FillCase{FillMethod::Vertical, 1, true, 0.25f},
                                           FillCase{FillMethod::Radial360, 0, true, 0.65f},
                                           FillCase{FillMethod::Radial360, 1, false, 0.4f},
                                           FillCase{FillMethod::Radial360, 2, true, 0.125f},
                                           FillCase{FillMethod::Radial360, 3, false, 0.9f},
                                           FillCase{FillMethod::Radial360, 0, false, 1.0f},
                                           FillCase{FillMethod::Radial360, 2, true, 0.0f}),
                         NamedByPrintTo());

// A screen of cards, each a panel with a label, takes one draw of panels and one of labels;
// sprites split off draws of their own, one per texture.
TEST(UiBatching, ElementsOfOneShadeShareADrawAcrossElementsTheyDoNotOverlap) {
    ASSERT_TRUE(font().loaded());
    Image plain;
    UiBatch batch;
    for (int i = 0; i < 50; ++i) {
        // Ten cards to a row, 120 by 60 apart and 110 by 50 in size, so gaps of 10 remain and no
        // card touches another. That leaves the batch free to gather panels past the labels added
        // between them.
        const ScreenRect card{float(i % 10) * 120, float(i / 10) * 60, 110, 50};
        batch.addImage(card, plain, Color::white(), 0);
        batch.addText(font(), FontFace::Regular, "Score 1234", card, 16, TextAlign::MiddleLeft,
                      Color::white());
    }
    // These lie below the cards, whose last row ends at 290. The two with texture 7 can share a
    // draw although the one with texture 9 was added between them, as the three are apart.
    batch.addImage({0, 400, 50, 50}, plain, Color::white(), 7);
    batch.addImage({100, 400, 50, 50}, plain, Color::white(), 9);
    batch.addImage({200, 400, 50, 50}, plain, Color::white(), 7);
    // Groups what was added into draws; draws() and drawVertices() are read after it.
    batch.finish();
    std::vector<std::pair<UiShade, unsigned>> draws;
    for (const UiDraw& d : batch.draws())
        draws.emplace_back(d.shade, d.texture);
    // 103 elements end up in four draws. The text comes last although the labels were added before
    // the sprites, which is allowed because they do not overlap.
    EXPECT_EQ(
        draws,
        (std::vector<std::pair<UiShade, unsigned>>{
            {UiShade::Solid, 0}, {UiShade::Sprite, 7}, {UiShade::Sprite, 9}, {UiShade::Text, 0}}));
    // Grouping may reorder the vertices but must not lose or repeat any.
    EXPECT_EQ(batch.drawVertices().size(), batch.vertices().size());
    // The draw with texture 9 holds one rectangle: two triangles, so six vertices.
    EXPECT_EQ(batch.draws()[2].count, 6u);

    // Nothing to see, nothing drawn.
    const std::size_t before = batch.vertices().size();
    batch.addImage({0, 0, 100, 40}, plain, Color::clear(), 0);
    batch.addText(font(), FontFace::Regular, "", {0, 0, 100, 40}, 20, TextAlign::MiddleLeft,
                  Color::white());
    EXPECT_EQ(batch.vertices().size(), before);
}

// Overlapping elements of different shades are drawn in the order they were added, however
// the draws are grouped: each rectangle here has a colour of its own to tell it by.
TEST(UiBatching, OverlappingElementsKeepTheirOrder) {
    ASSERT_TRUE(font().loaded());
    struct Element {
        ScreenRect rect;
        int kind;  // 0 plain, 1 sprite 3, 2 text, 3 rounded box
    };
    // The list mixes kinds on purpose: box 6 lies on rectangle 0 and carries rectangle 8, so those
    // three cannot be reordered, while text 9 touches nothing and may join an earlier text draw.
    const Element elements[] = {{{0, 0, 300, 300}, 0},   {{10, 10, 100, 40}, 2},
                                {{50, 20, 80, 80}, 0},   {{400, 0, 100, 100}, 1},
                                {{60, 30, 200, 40}, 2},  {{420, 20, 50, 50}, 0},
                                {{100, 100, 60, 60}, 3}, {{0, 0, 500, 20}, 1},
                                {{120, 110, 30, 30}, 0}, {{700, 700, 10, 10}, 2}};
    UiBatch batch;
    Image plain;
    for (std::size_t i = 0; i < std::size(elements); ++i) {
        const Element& e = elements[i];
        // The element's number goes into red as i / 255 and comes back as the byte i in the vertex
        // colour. That works for up to 256 elements.
        const Color tag{float(i) / 255.0f, 0, 0, 1};
        if (e.kind == 0) batch.addImage(e.rect, plain, tag, 0);
        if (e.kind == 1) batch.addImage(e.rect, plain, tag, 3);
        if (e.kind == 2)
            batch.addText(font(), FontFace::Regular, "Wide", e.rect, 30, TextAlign::UpperLeft, tag);
        if (e.kind == 3) batch.addRoundedBox(e.rect, 8, tag);
    }
    batch.finish();
    std::vector<int> drawn;  // element numbers in drawing order, once each
    // Runs of one number are folded into one entry. An element whose vertices were split up would
    // appear twice, and one that drew nothing would be absent; the size check below catches
    // either.
    for (const UiVertex& v : batch.drawVertices())
        if (drawn.empty() || drawn.back() != v.color[0]) drawn.push_back(v.color[0]);
    ASSERT_EQ(drawn.size(), std::size(elements));
    auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
        // The comparisons are strict, so rectangles that merely share an edge do not overlap and
        // may be drawn in either order.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    auto position = [&](int element) {
        return std::find(drawn.begin(), drawn.end(), element) - drawn.begin();
    };
    // Takes each pair once, with j the element added earlier, which must therefore be drawn
    // earlier wherever the two overlap.
    for (int i = 0; i < int(std::size(elements)); ++i)
        for (int j = 0; j < i; ++j) {
            if (overlap(elements[i].rect, elements[j].rect)) {
                EXPECT_GT(position(i), position(j)) << i << " over " << j;
            }
        }
    // One draw per element would keep the order too, so this makes sure that some grouping took
    // place.
    EXPECT_LT(batch.draws().size(), std::size(elements));
}

TEST(UiBatching, TextsAlignInTheirRectangle) {
    ASSERT_TRUE(font().loaded());
    UiBatch batch;
    const ScreenRect rect{100, 100, 400, 200};
    // Lays out the same word afresh and returns the bounds of its vertices. The batch is cleared
    // first, or the bounds would also take in the previous alignment.
    auto extent = [&](TextAlign align) {
        batch.clear();
        batch.addText(font(), FontFace::Regular, "Go", rect, 30, align, Color::white());
        // Starts inside out, so the first vertex sets both corners. If no text were made, these
        // values would remain and the checks below would fail.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : batch.vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return std::pair{lo, hi};
    };
    auto [ulLo, ulHi] = extent(TextAlign::UpperLeft);
    auto [mcLo, mcHi] = extent(TextAlign::MiddleCenter);
    auto [lrLo, lrHi] = extent(TextAlign::LowerRight);
    // The tolerances leave room for the difference between the glyph quads and the line they stand
    // on; they are small beside the 400 by 200 rectangle, so a wrong alignment cannot pass.
    EXPECT_NEAR(ulLo.x, rect.x, 6);
    EXPECT_NEAR(ulLo.y, rect.y, 12);
    EXPECT_NEAR((mcLo.x + mcHi.x) / 2, rect.x + rect.width / 2, 3);
    EXPECT_NEAR((mcLo.y + mcHi.y) / 2, rect.y + rect.height / 2, 6);
    EXPECT_NEAR(lrHi.x, rect.x + rect.width, 6);
    EXPECT_NEAR(lrHi.y, rect.y + rect.height, 12);
    EXPECT_NEAR(ulHi.y - ulLo.y, 30 * 0.8f, 8);  // capitals a bit shorter than the line
}

// Drawing needs a GL context: SDL's offscreen driver gives one without a display.
class UiDrawing : public ::testing::Test {
protected:
    // Whether there is no window or drawing cannot start, window ends up null and error holds the
    // reason, so a test needs just one check before it skips.
    void SetUp() override {
        window = Window::openHidden(640, 360, error);
        if (window && !renderer().startDrawing(window->flavour(), error)) window.reset();
    }
    void TearDown() override {
        // Drawing has to stop here, while the window is still alive: members are destroyed in
        // reverse order, so the window goes before the game that holds the renderer. The check
        // covers tests that were skipped.
        if (renderer().drawing()) renderer().stopDrawing();
    }
    Renderer& renderer() { return game.engine().renderer(); }
    // Draws at the window's size in pixels and returns what was drawn as a bitmap of its own, so
    // two looks can be compared.
    Bitmap draw() {
        int w = 0, h = 0;
        window->drawableSize(w, h);
        renderer().draw(w, h);
        return renderer().capture();
    }
    // The result points into the given bitmap, so it must be used before that bitmap is replaced
    // or destroyed.
    const std::uint8_t* centreOf(const Bitmap& image, std::string_view path) {
        const glm::vec2 c = game.engine().ui().screenRectOf(game.find(path))->centre();
        return image.pixel(int(c.x), int(c.y));
    }

    TestGame game;
    std::unique_ptr<Window> window;
    std::string error;
};

constexpr const char* kNoContext = "no GL context can be made here, nothing drawn: ";

// The top canvas is the red one by sort order, though it comes first in the file.
constexpr const char* kLayers = R"({ "objects": [
  { "name": "MainCamera", "components": [ { "type": "Camera", "clearFlags": "color",
      "backgroundColor": [0, 0, 0] } ] },
  { "name": "Top", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [
    { "name": "Red", "components": [ { "type": "RectTransform", "anchoredPosition": [-200, 0],
        "sizeDelta": [300, 300] }, { "type": "Image", "color": [1, 0, 0] } ] } ] },
  { "name": "Bottom", "components": [ { "type": "Canvas", "sortOrder": 1 } ], "children": [
    { "name": "Blue", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image", "color": [0, 0, 1, 0.5] } ] },
    { "name": "Button", "components": [ { "type": "RectTransform", "anchoredPosition": [300, 0],
        "sizeDelta": [200, 100] }, { "type": "Image", "color": [1, 1, 1] },
        { "type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1] } ] },
    { "name": "Label", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -250],
        "sizeDelta": [900, 120] }, { "type": "Text", "text": "WWWWWWWWWW", "fontSize": 80,
        "color": [0, 1, 0] } ] } ] } ] })";

TEST_F(UiDrawing, CanvasesDrawInSortOrderOverTheSceneWithPressedLooksAndText) {
    if (!window) GTEST_SKIP() << kNoContext << error;
    game.loadJson(kLayers);
    Bitmap image = draw();
    // The blue panel covers the whole screen, so Red can show pure red only if its canvas is drawn
    // later, as its higher sort order asks.
    const std::uint8_t* red = centreOf(image, "Top/Red");
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[2], 15);
    // The corner is clear of the other elements, so it shows the blend alone: half of 255 over
    // black is about 128.
    const std::uint8_t* tinted = image.pixel(5, 5);  // half-transparent blue over black
    EXPECT_NEAR(tinted[2], 128, 8);
    EXPECT_LT(tinted[0], 10);
    EXPECT_GT(centreOf(image, "Bottom/Button")[1], 240);
    // The background here has no green, so a bright green pixel belongs to the label. The share of
    // such pixels must lie between 5 and 60 percent: less would mean missing text, more would mean
    // solid blocks in place of letters.
    int lit = 0;
    const ScreenRect label = *game.engine().ui().screenRectOf(game.find("Bottom/Label"));
    for (int y = int(label.y); y < int(label.y + label.height); ++y)
        for (int x = int(label.x); x < int(label.x + label.width); ++x)
            lit += image.pixel(x, y)[1] > 200;
    const float share = float(lit) / (label.width * label.height);
    EXPECT_GT(share, 0.05f) << "no text drawn";
    EXPECT_LT(share, 0.6f) << "the text is a block";

    // The pointer is put down and not lifted, so the button is still pressed when drawn. Its tint
    // of 0.5 turns the white into about 128.
    game.pointerDown(game.engine().ui().screenRectOf(game.find("Bottom/Button"))->centre());
    image = draw();
    EXPECT_NEAR(centreOf(image, "Bottom/Button")[1], 128, 6);
    const RenderStats& stats = renderer().stats();
    // Blue, Button and Red are three rectangles on two canvases. Red can join the others ahead of
    // the label, which it does not overlap.
    EXPECT_EQ(stats.drawCalls, 2) << "the rectangles in one draw, the text in another";
}

TEST_F(UiDrawing, TheToastIsADarkBoxWithTextNearTheBottomAboveEverything) {
    if (!window) GTEST_SKIP() << kNoContext << error;
    game.loadJson(R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas", "sortOrder": 100 } ], "children": [
        { "name": "White", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image" } ] } ] } ] })");
    game.engine().device().showToast("Not enough XP");
    game.frames(1);
    Bitmap image = draw();
    const int w = image.width, h = image.height;
    EXPECT_GT(image.pixel(w / 2, h / 3)[0], 250);  // the canvas above the toast's place
    int dark = 0, light = 0;
    // The middle third of the width, from 75 to 88 percent of the height: at 640 by 360 that is
    // 213 columns by 46 rows.
    for (int y = h * 3 / 4; y < h * 88 / 100; ++y)
        for (int x = w / 3; x < w * 2 / 3; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            dark += p[0] < 60;
            light += p[0] > 180 && p[0] < 250;  // the text's edges are not the pure white
        }
    // A box, not just a few dark pixels: at least one percent of the screen, 2304 pixels at 640 by
    // 360.
    EXPECT_GT(dark, w * h / 100);
    EXPECT_GT(light, 0);
    // A little more than the toast's time, so the check does not hang on the exact frame in which
    // it ends.
    game.seconds(DeviceServices::kToastSeconds + 0.1);
    image = draw();
    EXPECT_GT(image.pixel(w / 2, h * 85 / 100)[0], 250) << "the toast is gone";
}

// A sprite is stretched over its image and tinted by its colour; a sprite with no file is a plain
// rectangle.
TEST(UiSprites, DrawFromAssetsTexturesOrPlain) {
    // Opens its own window instead of using the fixture, because the sprite file must be written
    // before the game is made with this assets directory.
    std::string error;
    std::unique_ptr<Window> window = Window::openHidden(320, 180, error);
    if (!window) GTEST_SKIP() << kNoContext << error;
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path assets =
        fs::temp_directory_path() / ("skyshift-sprites-" + std::to_string(::getpid()));
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "templates");
    fs::create_directories(assets / "textures");
    Bitmap halves{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Rows follow one another with four bytes to a pixel, so x = 1, y = 1 starts at (8 +
            // 1) * 4 = 36. Alpha is left at the 255 it was filled with.
            std::uint8_t* p = &halves.rgba[std::size_t(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;  // red on the left, blue on the right
            p[1] = 0;
            p[2] = x < 4 ? 0 : 255;
        }
    ASSERT_TRUE(writePng((assets / "textures" / "halves.png").string(), halves));
    {
        // This scope destroys the game before its assets directory is removed.
        TestGame game(assets.string());
        Renderer& renderer = game.engine().renderer();
        ASSERT_TRUE(renderer.startDrawing(window->flavour(), error)) << error;
        game.loadJson(R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
          "children": [
            { "name": "Flag", "components": [ { "type": "RectTransform", "anchoredPosition": [-300, 0],
                "sizeDelta": [400, 400] }, { "type": "Image", "sprite": "halves", "color": [1, 1, 1, 1] } ] },
            { "name": "Dim", "components": [ { "type": "RectTransform", "anchoredPosition": [300, 0],
                "sizeDelta": [400, 400] }, { "type": "Image", "sprite": "halves", "color": [0.5, 0.5, 0.5, 1] } ] },
            { "name": "Plain", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 250],
                "sizeDelta": [200, 100] }, { "type": "Image", "sprite": "nothing", "color": [0, 1, 0] } ] } ] } ] })");
        int w = 0, h = 0;
        window->drawableSize(w, h);
        renderer.draw(w, h);
        Bitmap image = renderer.capture();
        // The capture is already in memory, so drawing can end here, with the window still open,
        // and the checks below need no context.
        renderer.stopDrawing();
        UiSystem& ui = game.engine().ui();
        // Reads the pixel at a fraction of the element's width, halfway down. 0.25 and 0.75 are
        // the middles of the two halves, well away from the seam, where stretching may mix the
        // colours.
        auto at = [&](std::string_view path, float fx) {
            const ScreenRect r = *ui.screenRectOf(game.find(path));
            return image.pixel(int(r.x + r.width * fx), int(r.centre().y));
        };
        // Red on the left and blue on the right show that the sprite is stretched over the whole
        // element and not mirrored.
        EXPECT_GT(at("Canvas/Flag", 0.25f)[0], 240);
        EXPECT_GT(at("Canvas/Flag", 0.75f)[2], 240);
        EXPECT_LT(at("Canvas/Flag", 0.75f)[0], 15);
        // The sprite's 255 times the tint of 0.5 gives about 128.
        EXPECT_NEAR(at("Canvas/Dim", 0.25f)[0], 128, 6);
        EXPECT_GT(at("Canvas/Plain", 0.5f)[1], 240);
        EXPECT_TRUE(game.logged("sprite nothing: no " +
                                (assets / "textures" / "nothing.png").string() +
                                "; drawn as a plain rectangle"));
    }
    fs::remove_all(assets);
}

}  // namespace
}  // namespace sky::test
