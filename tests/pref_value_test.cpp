/*
 * Pins down the text form of a preference in both directions. One table sends keys and values
 * through formatPreference and back through parsePreferenceAssignment, and another lists text the
 * parser must refuse. The last test does the round trip through the real program: the line printed
 * by one run is quoted for the shell, passed to a second run with its own folder, and must be
 * printed unchanged.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <sstream>

#include "platform/prefs/pref_value.h"
#include "support/game_process.h"

namespace sky::test {
namespace {

using Value = PreferenceStore::Value;

struct Written {
    const char* name;
    std::string key;
    Value value;
    const char* line;  // as --print-prefs writes it
};

void PrintTo(const Written& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceLine : public ::testing::TestWithParam<Written> {};

TEST_P(PreferenceLine, IsWrittenEscapedAndReadsBackAsItWas) {
    const Written& w = GetParam();
    const std::string line = formatPreference(w.key, w.value);
    EXPECT_EQ(line, w.line);
    // Unsigned matters here: where plain char is signed, the bytes of UTF-8 text are negative and
    // would count as below 0x20.
    for (unsigned char c : line)
        EXPECT_FALSE(c < 0x20 || c == 0x7f) << "a raw control character in " << line;
    std::optional<PreferenceAssignment> back = parsePreferenceAssignment(line);
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(back->key, w.key);
    EXPECT_EQ(back->value, w.value);
}

// The rows show when a key is quoted: if it is empty, starts with a quote, or holds an equals sign
// or a control character. Otherwise it stays plain, and quotes and backslashes inside it are not
// escaped, as in a"b\c=1. Values holding a NUL need the explicit length: std::string("a\0b") would
// stop after the a, while a length of 3 keeps all three bytes.
INSTANTIATE_TEST_SUITE_P(
    PrefValue, PreferenceLine,
    ::testing::Values(
        Written{"Integer", "TotalEarning", 250, "TotalEarning=250"},
        Written{"Negative", "TotalEarning", -5, "TotalEarning=-5"},
        Written{"Smallest", "n", std::numeric_limits<int>::min(), "n=-2147483648"},
        Written{"Largest", "n", std::numeric_limits<int>::max(), "n=2147483647"},
        Written{"Text", "IsFreeCash", std::string("Yes"), R"(IsFreeCash="Yes")"},
        Written{"EmptyText", "IsFreeCash", std::string(), R"(IsFreeCash="")"},
        Written{"Quotes", "Name", std::string(R"(say "hi")"), R"(Name="say \"hi\"")"},
        Written{"Backslashes", "Path", std::string(R"(C:\games\x41)"), R"(Path="C:\\games\\x41")"},
        Written{"LineBreaks", "Note", std::string("a\nb\r\nc\td"), R"(Note="a\nb\r\nc\td")"},
        Written{"OtherControlCharacters", "Odd", std::string("\x01\x1b[2J\x7f", 6),
                R"(Odd="\x01\x1b[2J\x7f")"},
        Written{"Nul", "Odd", std::string("a\0b", 3), R"(Odd="a\x00b")"},
        Written{"EqualsSignsAndUtf8", "Odd", std::string("x=y ✈ Ünï"), R"(Odd="x=y ✈ Ünï")"},
        Written{"QuotesAndBackslashesInAKey", R"(a"b\c)", 1, R"(a"b\c=1)"},
        Written{"EqualsSignInAKey", "a=b", 1, R"("a=b"=1)"},
        Written{"KeyStartingWithAQuote", R"("quoted")", 1, R"("\"quoted\""=1)"},
        Written{"LineBreakInAKey", "two\nlines", std::string("v"), R"("two\nlines"="v")"},
        Written{"EmptyKey", "", 3, R"(""=3)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Typed {
    const char* name;
    const char* text;
};

void PrintTo(const Typed& c, std::ostream* os) {
    *os << c.name;
}

class MalformedAssignment : public ::testing::TestWithParam<Typed> {};

TEST_P(MalformedAssignment, IsRefused) {
    EXPECT_FALSE(parsePreferenceAssignment(GetParam().text)) << GetParam().text;
}

// Numbers must fit an int, so 99999999999 is refused rather than clamped to 2147483647. In text, a
// backslash must begin a known escape: \g is not one, and \x4 has one hex digit where two are
// needed.
INSTANTIATE_TEST_SUITE_P(
    PrefValue, MalformedAssignment,
    ::testing::Values(
        Typed{"Empty", ""}, Typed{"NoKey", "=3"}, Typed{"NoValue", "Sound"},
        Typed{"EmptyValue", "Sound="}, Typed{"Word", "Sound=on"},
        Typed{"TooLarge", "Sound=99999999999"}, Typed{"Fraction", "Sound=1.5"},
        Typed{"PlusSign", "Sound=+1"}, Typed{"UnclosedText", R"(Name="open)"},
        Typed{"QuoteInsideText", R"(Name="a"b")"}, Typed{"TextThenMore", R"(Name="a" )"},
        Typed{"UnknownEscape", R"(Name="C:\games")"}, Typed{"ShortHexEscape", R"(Name="\x4")"},
        Typed{"BackslashAtTheEnd", "Name=\"a\\"}, Typed{"ControlCharacterInAPlainKey", "So\tund=1"},
        Typed{"UnclosedKey", R"("Sound=1)"}, Typed{"QuotedKeyWithoutEquals", R"("Sound"1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Single quotes keep the shell from interpreting anything inside, backslashes included. A single
// quote cannot appear there, so each one closes the word, adds an escaped quote and reopens it:
// it's becomes 'it'\''s'.
std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Including the equals sign in the prefix keeps a search for Odd from matching a line such as
// Oddity=1. The key is matched as printed, and the result is empty if no line fits.
std::string lineFor(const std::string& out, const std::string& key) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "=")) return line;
    return "";
}

// What one run prints, a fresh run reads back and prints alike.
TEST(PrefValue, EveryPrintedLineReadsBackThroughTheCommandLine) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::string base =
        fs::temp_directory_path() / ("skyshift-prefline-" + std::to_string(::getpid()));
    // A raw string, so \t and \x01 are backslash sequences here, not control characters. It is
    // already in the printed form, which is why the output can be compared with it directly.
    const std::string typed = R"(Odd="tab\there, \"quoted\", back\\slash, \x01 and ✈")";
    GameRun first = runGameIn(
        base + "-1", "--headless --frames 1 --set-pref " + shellWord(typed) + " --print-prefs");
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string printed = lineFor(first.out, "Odd");
    EXPECT_EQ(printed, typed);
    // A separate folder means the value can only come from the command line, not from what the
    // first run stored.
    GameRun second = runGameIn(
        base + "-2", "--headless --frames 1 --set-pref " + shellWord(printed) + " --print-prefs");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(lineFor(second.out, "Odd"), printed);
    fs::remove_all(base + "-1");
    fs::remove_all(base + "-2");
}

}  // namespace
}  // namespace sky::test
