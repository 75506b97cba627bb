/*
 * Bakes a regular and a bold face into one atlas of signed distance fields, stores and reloads
 * that result, and measures and wraps UTF-8 text with it. load() bakes and places the glyphs of
 * both faces first and copies their pixels once the atlas height is known; save() and read() carry
 * the same faces and atlas through a binary file. Text calls go through decode() and glyph(),
 * which need the tables that load() or read() fills.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace sky {

namespace {

// Marks the game's texts use beyond Latin-1: dashes, quotes, ellipsis, bullet, euro, trade
// mark, arrows, star.
constexpr char32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                         0x201D, 0x2022, 0x2026, 0x20AC, 0x2122,
                                         0x2190, 0x2191, 0x2192, 0x2193, 0x2605};

constexpr int kPadding = Font::kReach;
// The field's value on a glyph's outline; inside is higher, outside lower.
constexpr unsigned char kOnEdge = 128;
// Blank pixels kept between neighbouring bitmaps and along the atlas border.
constexpr int kGap = 1;

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, so callers can rely on at least one byte.
    return !bytes.empty();
}

// Places glyph bitmaps left to right in rows of the atlas.
struct ShelfPacker {
    int width;
    int x = kGap, y = kGap, rowHeight = 0;

    // Gives the top left corner for a bitmap, starting a new row when it does not fit in the
    // current one. In an atlas 100 wide, a bitmap 30 wide at x = 80 needs 111, so it goes to x =
    // 1, below the tallest bitmap of the finished row plus the gap. False means it is wider than a
    // whole row; height is not limited here.
    bool place(int w, int h, int& outX, int& outY) {
        if (x + w + kGap > width) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (w + 2 * kGap > width) return false;
        outX = x;
        outY = y;
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
    int usedHeight() const { return y + rowHeight + kGap; }
};

// A glyph's distance field in pixels, before the atlas's final height is known.
struct Baked {
    Glyph glyph;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<unsigned char> pixels;
};

// The advance is set before the field is made, so a character without an outline, such as the
// space, still moves the pen although it stays invisible.
Baked bake(const stbtt_fontinfo& info, float scale, char32_t codepoint) {
    Baked b;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, int(codepoint), &advance, &bearing);
    b.glyph.advance = float(advance) * scale;
    int xoff = 0, yoff = 0;
    // The value changes by kOnEdge / kPadding per pixel, so it falls from 128 on the outline to 0
    // at kPadding pixels outside, just where the padding ends.
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, int(codepoint), kPadding, kOnEdge,
                                               float(kOnEdge) / kPadding, &b.w, &b.h, &xoff, &yoff);
    if (!sdf) return b;
    b.pixels.assign(sdf, sdf + std::size_t(b.w) * std::size_t(b.h));
    stbtt_FreeSDF(sdf, nullptr);
    b.glyph.visible = true;
    // The box is relative to the pen on the baseline with y pointing down, so parts above the
    // baseline have negative y.
    b.glyph.x0 = float(xoff);
    b.glyph.y0 = float(yoff);
    b.glyph.x1 = float(xoff + b.w);
    b.glyph.y1 = float(yoff + b.h);
    return b;
}

// The baked file: a tag, the atlas height, each face's metrics and glyphs, then the atlas.
// Numbers are stored as the machine holds them: the file is made by the build for the game it
// builds.
constexpr char kBakedTag[8] = {'S', 'K', 'Y', 'S', 'D', 'F', '1', '\n'};
// Both limits are checked in read() alone; baking more glyphs or a taller atlas than this means
// raising them too.
constexpr std::uint32_t kMostGlyphs = 1024;
constexpr int kTallestAtlas = 4096;

// A glyph's numbers in the file: its box, its place in the atlas and its advance.
constexpr int kGlyphNumbers = 9;
// The order here is the file's order, and glyphOf must take the numbers back in the same one.
std::array<float, kGlyphNumbers> numbersOf(const Glyph& g) {
    return {g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance};
}
Glyph glyphOf(const std::array<float, kGlyphNumbers>& n, bool visible) {
    return {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], visible};
}

// Writes raw bytes without checking each put: a stream's failure sticks, so one ok() at the end,
// after the flush, covers them all.
class Writer {
public:
    explicit Writer(const std::string& path) : out_(path, std::ios::binary) {}
    template <class T>
    void put(const T& value) {
        out_.write(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Without this overload the template would write the vector object itself instead of its
    // elements. No length is stored; read() works it out from the atlas height.
    void put(const std::vector<std::uint8_t>& bytes) {
        out_.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool ok() {
        out_.flush();
        return bool(out_);
    }

private:
    std::ofstream out_;
};

// Hands out the bytes in order and refuses a value that would run past the end. at_ moves only
// after that check, so it cannot pass the size and the unsigned subtraction cannot wrap.
class Reader {
public:
    explicit Reader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    template <class T>
    bool get(T& value) {
        if (bytes_.size() - at_ < sizeof value) return false;
        std::memcpy(&value, &bytes_[at_], sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool get(std::vector<std::uint8_t>& out, std::size_t count) {
        if (bytes_.size() - at_ < count) return false;
        out.assign(bytes_.begin() + std::ptrdiff_t(at_),
                   bytes_.begin() + std::ptrdiff_t(at_ + count));
        at_ += count;
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::vector<unsigned char> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

// The order of the puts is the file format, so a change here needs the same change in read(). The
// Latin table goes first and in full, gaps included, because read() expects codepoints 0 to 255 in
// their places.
bool Font::save(const std::string& path) const {
    if (!loaded()) return false;
    Writer out(path);
    out.put(kBakedTag);
    out.put(std::int32_t(atlasHeight_));
    for (const Face& face : faces_) {
        out.put(face.ascent);
        out.put(face.lineHeight);
        out.put(std::uint32_t(face.latin.size() + face.extra.size()));
        // Fields are put one by one, so no struct padding gets into the file.
        auto put = [&out](std::uint32_t codepoint, const Glyph& g) {
            out.put(codepoint);
            out.put(numbersOf(g));
            out.put(std::uint8_t(g.visible));
        };
        for (std::uint32_t c = 0; c < face.latin.size(); ++c)
            put(c, face.latin[c]);
        for (const auto& [c, g] : face.extra)
            put(std::uint32_t(c), g);
    }
    out.put(atlas_);
    return out.ok();
}

// Everything is read into locals and moved into the font after the last check, so a damaged file
// leaves the font as it was.
bool Font::read(const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    Reader in(std::move(bytes));
    char tag[sizeof kBakedTag] = {};
    std::int32_t height = 0;
    std::array<Face, 2> faces;
    // `whole` carries the outcome onward: once it is false, the && chains below skip their reads.
    bool whole = in.get(tag) && std::memcmp(tag, kBakedTag, sizeof tag) == 0 && in.get(height) &&
                 height > 0 && height <= kTallestAtlas;
    for (Face& face : faces) {
        std::uint32_t count = 0;
        whole = whole && in.get(face.ascent) && in.get(face.lineHeight) && in.get(count) &&
                count >= 256 && count <= kMostGlyphs;
        face.latin.assign(256, Glyph{});
        for (std::uint32_t i = 0; whole && i < count; ++i) {
            std::uint32_t codepoint = 0;
            std::array<float, kGlyphNumbers> numbers{};
            std::uint8_t visible = 0;
            // The first 256 records must be codepoints 0 to 255 in order, since they are stored by
            // index; later ones must lie above. Infinities and NaN are refused before they can
            // reach the text layout.
            whole = in.get(codepoint) && in.get(numbers) && in.get(visible) && visible <= 1 &&
                    (i < 256 ? codepoint == i : codepoint >= 256) &&
                    std::all_of(numbers.begin(), numbers.end(),
                                [](float n) { return std::isfinite(n); });
            if (!whole) break;
            const Glyph g = glyphOf(numbers, visible == 1);
            if (i < 256)
                face.latin[i] = g;
            else
                face.extra.emplace_back(char32_t(codepoint), g);
        }
    }
    std::vector<std::uint8_t> atlas;
    // The atlas must fill the rest of the file exactly; missing or extra bytes both fail.
    whole = whole && in.get(atlas, std::size_t(kAtlasWidth) * std::size_t(height)) && in.atEnd();
    if (!whole) {
        error = path + " is not a whole baked font";
        return false;
    }
    faces_ = std::move(faces);
    atlas_ = std::move(atlas);
    atlasHeight_ = height;
    return true;
}

// Both faces share one packer and so one atlas. Unlike read(), this works on the font's own
// members: the old atlas is gone from the start, also when a font file then fails.
bool Font::load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    atlas_.clear();
    std::vector<std::pair<char32_t, Baked>> baked[2];
    const std::string* paths[] = {&regularPath, &boldPath};
    ShelfPacker packer{kAtlasWidth};
    for (int f = 0; f < 2; ++f) {
        std::vector<unsigned char> bytes;
        stbtt_fontinfo info;
        if (!readFile(*paths[f], bytes) ||
            !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
            error = "cannot read the font " + *paths[f];
            return false;
        }
        const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        faces_[f].ascent = float(ascent) * scale;
        // stb gives the descent as a negative number, so subtracting it adds. Ascent 800, descent
        // -200 and gap 50 make 1050 font units, then scaled to pixels.
        faces_[f].lineHeight = float(ascent - descent + gap) * scale;
        auto add = [&](char32_t c) {
            Baked b = bake(info, scale, c);
            // A glyph too wide for the atlas is left out, so glyph() later answers with '?'.
            // Invisible ones take no room but are kept for their advance.
            if (b.glyph.visible && !packer.place(b.w, b.h, b.x, b.y)) return;
            baked[f].emplace_back(c, std::move(b));
        };
        // Control codes, 0 to 31 and 127 to 159, are not baked and keep a default Glyph.
        for (char32_t c = 32; c < 127; ++c)
            add(c);
        for (char32_t c = 160; c < 256; ++c)
            add(c);
        for (char32_t c : kExtraCodepoints)
            add(c);
    }
    // Rounds the height up to a multiple of 4: 301 becomes 304.
    atlasHeight_ = (packer.usedHeight() + 3) / 4 * 4;
    atlas_.assign(std::size_t(kAtlasWidth) * std::size_t(atlasHeight_), 0);
    for (int f = 0; f < 2; ++f) {
        faces_[f].latin.assign(256, Glyph{});
        faces_[f].extra.clear();
        for (auto& [c, b] : baked[f]) {
            for (int row = 0; row < b.h; ++row)
                std::copy_n(&b.pixels[std::size_t(row) * std::size_t(b.w)], b.w,
                            &atlas_[std::size_t(b.y + row) * kAtlasWidth + std::size_t(b.x)]);
            Glyph g = b.glyph;
            // Texture coordinates are fractions of the atlas, and v needs its final height, so
            // they are set here and not in bake().
            g.u0 = float(b.x) / kAtlasWidth;
            g.v0 = float(b.y) / float(atlasHeight_);
            g.u1 = float(b.x + b.w) / kAtlasWidth;
            g.v1 = float(b.y + b.h) / float(atlasHeight_);
            if (c < 256)
                faces_[f].latin[c] = g;
            else
                faces_[f].extra.emplace_back(c, g);
        }
    }
    return true;
}

// Below 256 the codepoint is the index, and a glyph without an advance counts as absent; above,
// the short extra list is searched in order. Whatever is not found draws as '?'.
const Glyph& Font::glyph(FontFace face, char32_t codepoint) const {
    const Face& f = faces_[int(face)];
    if (codepoint < 256) {
        const Glyph& g = f.latin[codepoint];
        if (g.advance > 0 || codepoint == '?') return g;
    } else {
        for (const auto& [c, g] : f.extra)
            if (c == codepoint) return g;
    }
    return f.latin['?'];
}

// Reads one UTF-8 character and moves `at` past it; `at` must be inside the text. The bytes E2 82
// AC give 2, then 0x82, then 0x20AC, the euro sign. At least one byte is consumed even on bad
// input, so loops over the text end.
char32_t Font::decode(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    // A stray continuation byte (0x80 to 0xBF) gets -1 and reads as '?'. So does a lead byte whose
    // sequence would run past the end.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0 || at + std::size_t(more) > text.size()) return '?';
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // The offending byte is not consumed, so the next call starts on it: C3 41 reads as '?'
        // and then 'A'.
        if ((byte(at) & 0xC0) != 0x80) return '?';
        c = c << 6 | (byte(at++) & 0x3F);
    }
    return c;
}

// Begin and end are byte offsets and should fall between characters: `end` is tested only before
// each decode, so a character that straddles it is counted whole.
float Font::advance(FontFace face, std::string_view text, std::size_t begin,
                    std::size_t end) const {
    float width = 0;
    for (std::size_t at = begin; at < end;)
        width += glyph(face, decode(text, at)).advance;
    return width;
}

// Fills each line as far as it goes and breaks at the last space, if there is one. Lines are byte
// ranges into the text, without the space or newline that ended them. With maxWidth zero or less
// only newlines break, and empty text still gives one empty line.
void Font::breakLines(std::string_view text, FontFace face, float maxWidth,
                      std::vector<TextLine>& lines) const {
    lines.clear();
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t lineStart = 0, lastSpace = kNone;
    float width = 0, widthAtSpace = 0;
    for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
        const char32_t c = decode(text, next);
        if (c == '\n') {
            lines.push_back({lineStart, at, width});
            lineStart = next;
            width = 0;
            lastSpace = kNone;
            continue;
        }
        const float a = glyph(face, c).advance;
        // The test on lineStart gives a character wider than maxWidth a line of its own, where it
        // would otherwise push an empty line first.
        if (maxWidth > 0 && width + a > maxWidth && at > lineStart) {
            if (c == ' ') {  // the space that runs over ends the line and is dropped
                lines.push_back({lineStart, at, width});
                lineStart = next;
                width = 0;
                lastSpace = kNone;
                continue;
            }
            // With 10 per character and maxWidth 50, "ab cdef" runs over at 'e': the line "ab" is
            // stored with width 20, and the new one starts at 'c'. "cd" is measured again to 20
            // before 'e' is added.
            if (lastSpace != kNone) {
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                width = advance(face, text, lineStart, at);
            } else {  // one word longer than the line: broken where it runs over
                lines.push_back({lineStart, at, width});
                lineStart = at;
                width = 0;
            }
            // The remembered space now belongs to a finished line and must not be used for the
            // next break.
            lastSpace = kNone;
        }
        if (c == ' ') {
            lastSpace = at;
            // Taken before the space is added, so a line broken here does not count it.
            widthAtSpace = width;
        }
        width += a;
    }
    // The rest is pushed even when empty, so text ending in a newline gets a last empty line.
    lines.push_back({lineStart, text.size(), width});
}

}  // namespace sky
