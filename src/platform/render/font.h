#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class FontFace { Regular, Bold };

// One baked glyph: its box around the pen on the baseline (y down) and its place in the atlas,
// both at the bake size.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible = false;
};

// A run of a text that fits on one line: bytes [begin, end) of the text and its width at the
// bake size.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;
};

// DejaVu Sans, regular and bold, baked once as signed distance fields into one single-channel
// atlas, so that every size draws sharp from the same texture and both faces batch together.
// Covers ASCII, Latin-1 and the game's typographic marks; anything else draws as '?'.
class Font {
public:
    static constexpr float kBakeSize = 40.0f;  // pixels from ascent to descent
    static constexpr int kAtlasWidth = 1024;
    // How far the distance field reaches outside a glyph's outline (glyph boxes include it), in
    // pixels at the bake size.
    static constexpr int kReach = 5;
    // The baked font's file name in the game's fonts folder.
    static constexpr const char* kBakedFile = "ui-font.sdf";

    // Bakes the atlas from both TrueType files (a fifth of a second or more); false with the
    // reason when either cannot be used.
    bool load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool loaded() const { return !atlas_.empty(); }

    // A baked font as one file (the build writes one next to the game, so that the game never
    // bakes at start-up), and back. Reading checks every size and count and leaves the font as
    // it was, with the reason, when the file is not a whole baked font.
    bool save(const std::string& path) const;
    bool read(const std::string& path, std::string& error);

    // kAtlasWidth × atlasHeight() distances, top row first; 128 on a glyph's outline.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    int atlasHeight() const { return atlasHeight_; }
    const Glyph& glyph(FontFace face, char32_t codepoint) const;
    // Distances from the baseline at the bake size: ascent up (positive), descent down.
    float ascent(FontFace face) const { return faces_[int(face)].ascent; }
    float lineHeight(FontFace face) const { return faces_[int(face)].lineHeight; }

    // Splits `text` into lines no wider than `maxWidth` (bake-size pixels; 0 for no limit),
    // breaking at newlines and, where a line runs over, after the last space. `lines` is
    // cleared first and keeps its storage.
    void breakLines(std::string_view text, FontFace face, float maxWidth,
                    std::vector<TextLine>& lines) const;

    // The next codepoint of UTF-8 text at `at`, which moves past it; malformed bytes read as
    // '?'.
    static char32_t decode(std::string_view text, std::size_t& at);

private:
    struct Face {
        std::vector<Glyph> latin;  // codepoints 0-255
        std::vector<std::pair<char32_t, Glyph>> extra;
        float ascent = 0;
        float lineHeight = 0;
    };
    float advance(FontFace face, std::string_view text, std::size_t begin, std::size_t end) const;

    std::array<Face, 2> faces_;
    std::vector<std::uint8_t> atlas_;
    int atlasHeight_ = 0;
};

}  // namespace sky
