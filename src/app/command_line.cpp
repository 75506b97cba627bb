/*
 * Turns the program's arguments into a CommandLine and prints the help from the same table. Each
 * table entry carries a function that checks its value, stores it and returns an error text, or an
 * empty string when all is well. parseCommandLine looks up each argument, passes the value to that
 * function and stops at the first error; rules between options are checked once all of them are
 * read. A result with an error set may hold options that were read before it.
 */
#include "app/command_line.h"

#include "app/autoplay.h"
#include "app/layout_check.h"
#include "platform/net/http_client.h"
#include "platform/prefs/pref_value.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace sky {

namespace {

// The one place an option is named and described: parsing, --help and the man page all read it.
struct Option {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* help;   // one or two sentences: what --help and the man page say of it
    // The text follows the option's name in the message, so it reads on from there: "expects ...".
    std::function<std::string(CommandLine&, const std::string&)> apply;  // error text or ""
};

// The text must be the number and nothing else: from_chars skips no blanks and takes no plus sign,
// and "12x" ends before the x, so it is refused. An empty or overflowing text sets the error code.
// Until the value has passed, out is left alone.
std::string positiveInteger(const std::string& text, std::optional<long>& out) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v <= 0)
        return "expects a whole number above 0";
    out = v;
    return "";
}

// A run longer than this is a typing error, and its frame count would not fit the frame loop.
constexpr double kLongestRunSeconds = 1e8;

std::string positiveNumber(const std::string& text, std::optional<double>& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", which the finite check turns away. "2.5" passes; "0",
    // "-1" and "1e9" do not.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || !(v > 0) ||
        v > kLongestRunSeconds)
        return "expects a number of seconds above 0 (at most 1e8)";
    out = v;
    return "";
}

// The second argument names what is missing, as in "expects a file name"; whether such a file or
// scene exists is not looked at here.
std::string nonEmpty(const std::string& text, const char* what, std::string& out) {
    if (text.empty()) return std::string("expects ") + what;
    out = text;
    return "";
}

// KEY=123 stores an integer, KEY="text" a text.
std::string preference(const std::string& text, CommandLine& c) {
    std::optional<PreferenceAssignment> assignment = parsePreferenceAssignment(text);
    if (!assignment) return "expects KEY=INTEGER (32-bit) or KEY=\"TEXT\"";
    // Appended, not merged: a key given twice stays in the list twice, in the order given.
    c.setPrefs.emplace_back(std::move(assignment->key), std::move(assignment->value));
    return "";
}

std::string platformName(const std::string& text, CommandLine& c) {
    if (text != "desktop" && text != "android" && text != "ios")
        return "expects desktop, android or ios";
    c.platform = text;
    return "";
}

std::string autoplayPlan(const std::string& text, CommandLine& c) {
    // Parsed only to refuse a bad plan early; the text itself is what is stored.
    if (!AutoplayPlan::parse(text)) return "expects tutorial, free or career:N with N from 1 to 15";
    c.autoplay = text;
    return "";
}

// WxH, each side from 16 to 8192 pixels.
std::string screenSize(const std::string& text, CommandLine& c) {
    const char* bad = "expects WIDTHxHEIGHT in pixels, each 16 to 8192, such as 2340x1080";
    // Split at the first small x: in "2340x1080" it is at 4, so the width is read from the first
    // four characters and the height from the rest. A second x, as in "1x2x3", stays unread after
    // the height and is refused.
    const auto x = text.find('x');
    if (x == std::string::npos) return bad;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto [wEnd, wError] = std::from_chars(text.data(), text.data() + x, w);
    auto [hEnd, hError] = std::from_chars(text.data() + x + 1, end, h);
    // Each number must use up its whole side. "2340x" leaves the height nothing to read, which
    // sets its error code.
    if (wError != std::errc() || wEnd != text.data() + x || hError != std::errc() || hEnd != end ||
        w < 16 || w > 8192 || h < 16 || h > 8192)
        return bad;
    c.width = w;
    c.height = h;
    // Tells a size that was asked for from the default one, even when both are 1280x720; the
    // layout check runs its whole table when none is given.
    c.sizeGiven = true;
    return "";
}

// L,T,R,B: four pixel counts from 0 to 4096.
std::string safeAreaInsets(const std::string& text, CommandLine& c) {
    // Filled aside and stored only when all four are good, so a bad text leaves the safe area as
    // it was.
    std::array<float, 4> insets{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < insets.size(); ++i) {
        int v = -1;
        auto [next, error] = std::from_chars(at, end, v);
        const bool last = i + 1 == insets.size();
        // The first three numbers must be followed by a comma and the last by the end of the text.
        // Reading the character at the end is allowed, since a std::string closes with a null
        // character: in "88,0,88" the third number meets that instead of a comma and is refused.
        if (error != std::errc() || v < 0 || v > 4096 || (last ? next != end : *next != ','))
            return "expects LEFT,TOP,RIGHT,BOTTOM in pixels, each 0 to 4096, such as 88,0,88,42";
        insets[i] = float(v);
        // Steps over the comma. After the last number the pointer is not read again.
        at = next + 1;
    }
    c.safeArea = insets;
    return "";
}

// One of the layout check's screens, by its name.
std::string layoutScreenName(const std::string& text, CommandLine& c) {
    // Gathered during the search, so that the error can list the names; a match returns before the
    // list is used.
    std::string names;
    for (const LayoutScreen& screen : layoutScreens()) {
        if (text == screen.name) {
            c.layoutScreen = text;
            return "";
        }
        names += (names.empty() ? "" : ", ") + std::string(screen.name);
    }
    return "expects one of the layout check's screens: " + names;
}

// Unlike positiveInteger this takes 0, a seed like the others; the optional keeps it apart from no
// seed at all. Reading into an unsigned 32-bit number refuses a minus sign, and 4294967296 as out
// of range.
std::string seedOf(const std::string& text, std::optional<std::uint32_t>& out) {
    std::uint32_t seed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return "expects a whole number from 0 to 4294967295";
    out = seed;
    return "";
}

std::string botVariant(const std::string& text, CommandLine& c) {
    // As with the plan, the parse is only a check and the word itself is stored.
    if (!AutoplayPlan::parseVariant(text)) return "expects crash, water, literal or clumsy";
    c.bot = text;
    return "";
}

std::string screenshotPath(const std::string& path, CommandLine& out) {
    // Five characters at least, so a bare ".png" without a name is refused. The ending is compared
    // exactly: "shot.PNG" does not pass.
    if (path.size() < 5 || !path.ends_with(".png")) return "expects a file name ending in .png";
    out.screenshot = path;
    return "";
}

// The client's own rule: https, or http on the device's loopback address.
std::string descriptorUrl(const std::string& url, std::string& out) {
    // An empty refusal means the address is accepted; otherwise the client's reason ends the
    // message.
    if (std::string refusal = HttpClient::refusalOf(url); !refusal.empty())
        return "expects an https address, or http on 127.0.0.1 or localhost: " + refusal;
    out = url;
    return "";
}

// One NAME=VALUE of --ad-fill: a network's fill from 0 to 1, or the seed of the draws.
bool adFillEntry(std::string_view entry, CommandLine& c) {
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = entry.substr(0, eq), number = entry.substr(eq + 1);
    // Plain decimals only, read alike by every library's from_chars.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    double v = -1;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    // The filter above lets several dots through, but the number ends at the second one: "1.2.3"
    // leaves ".3" unread and is refused.
    if (ec != std::errc() || end != number.data() + number.size()) return false;
    if (name == "seed") {
        // A double holds every whole number of this range exactly, so the seed can share the list
        // with the fills. "3.0" counts as whole, "3.5" does not.
        if (v < 0 || v > 4294967295.0 || v != std::floor(v)) return false;
        c.adFill.emplace_back("AdFillSeed", v);
        return true;
    }
    // One capital letter from A to D, with both 0 and 1 allowed as fills.
    if (name.size() != 1 || name[0] < 'A' || name[0] > 'D' || !(v >= 0 && v <= 1)) return false;
    // "C=0.5" is stored as AdFillC with 0.5.
    c.adFill.emplace_back("AdFill" + std::string(name), v);
    return true;
}

std::string adFill(const std::string& text, CommandLine& c) {
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        // With no comma left, the substring runs to the end and is the last entry. A trailing
        // comma, as in "A=1,", leaves an empty entry, which has no equals sign and is refused.
        // Entries before a bad one are already in the list when the error is returned.
        if (!adFillEntry(rest.substr(0, comma), c))
            return "expects NETWORK=FILL,... with networks A to D and fills from 0 to 1, and "
                   "seed=N, such as A=1,B=0,C=0.5,D=1";
        if (comma == std::string_view::npos) return "";
        rest.remove_prefix(comma + 1);
    }
}

// Built on the first call and kept for the whole run, so references and pointers to its entries
// stay valid. The order here is the order of the help. A flag's function ignores its value
// argument, and a new option needs its check wired in here to be parsed.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"--headless", nullptr,
         "No window and no sound device; game time advances 1/60 s a frame as fast as the CPU "
         "allows.",
         [](CommandLine& c, auto&) {
             c.headless = true;
             return "";
         }},
        {"--scene", "NAME",
         "Start in a shipped scene (assets/scenes/NAME.json) or in a scene file given by its path.",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a scene name", c.scene); }},
        {"--frames", "N", "Stop after N frames.",
         [](CommandLine& c, auto& v) { return positiveInteger(v, c.frames); }},
        {"--seconds", "S", "Stop after S seconds of game time (above 0, at most 1e8).",
         [](CommandLine& c, auto& v) { return positiveNumber(v, c.seconds); }},
        {"--data-dir", "DIR",
         "Where the saves live (default $XDG_DATA_HOME/skyshift, else ~/.local/share/skyshift); "
         "made when missing.",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a folder", c.dataDir); }},
        {"--log-file", "FILE", "Append every log line of the game to FILE.",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a file name", c.logFile); }},
        {"--validate-scenes", nullptr,
         "Load every shipped scene (or the one --scene names) strictly and report problems.",
         [](CommandLine& c, auto&) {
             c.validateScenes = true;
             return "";
         }},
        {"--check-layout", nullptr,
         "Drive every shipped screen and dialogue state at the --size given (every size of the "
         "layout table when none is) and print one line per layout problem: off screen, outside "
         "the safe area, overlapping, too small a text; exit 1 when there is any.",
         [](CommandLine& c, auto&) {
             c.checkLayout = true;
             return "";
         }},
        {"--screen", "NAME", "With --check-layout: check only the screen of that name.",
         [](CommandLine& c, auto& v) { return layoutScreenName(v, c); }},
        {"--list-types", nullptr,
         "Print every component type scene files can use, with its fields, their ranges, choices "
         "and defaults.",
         [](CommandLine& c, auto&) {
             c.listTypes = true;
             return "";
         }},
        {"--screenshot", "FILE.png", "Write the run's last frame as a PNG (headless too).",
         [](CommandLine& c, auto& v) { return screenshotPath(v, c); }},
        {"--autoplay", "tutorial|free|career:N",
         "The built-in player plays through the player's own inputs: the tutorial, two laps of the "
         "free-ride circuit, or career level N (1 to 15). It ends the run with one result: line, "
         "and exit status 0 when it completed the run, 1 when it did not.",
         [](CommandLine& c, auto& v) { return autoplayPlan(v, c); }},
        {"--bot-noise", "SEED",
         "With --autoplay: the bot's aim and reactions wander like a human thumb's, drawn from "
         "SEED (0 to 4294967295); the same seed plays the same run.",
         [](CommandLine& c, auto& v) { return seedOf(v, c.botNoise); }},
        {"--hold", "S",
         "With --autoplay: the run goes on S seconds after the result line, so that --screenshot "
         "shows the end screen.",
         [](CommandLine& c, auto& v) { return positiveNumber(v, c.hold); }},
        {"--bot", "VARIANT",
         "With --autoplay: crash flies the jet into the nearest building once the first ring is "
         "passed; water rides the bike off the shore into the sea; clumsy (a career level) plays "
         "it beside a clumsy thumb that holds keys through the briefing, taps fades, taps FLY "
         "twice and pauses and resumes at moments drawn from --bot-noise.",
         [](CommandLine& c, auto& v) { return botVariant(v, c); }},
        {"--monkey", "SEED",
         "A random player drawn from SEED (0 to 4294967295) taps reachable buttons, holds keys, "
         "presses Escape or waits, every 0.1 to 1 s, and checks each frame that nothing breaks "
         "(no error logged, no dead end, the stored balance and progress kept by their rules, "
         "every button on screen); it ends with a monkey: line, exit 1 at the first broken rule.",
         [](CommandLine& c, auto& v) { return seedOf(v, c.monkey); }},
        {"--print-scene", nullptr, "Print scene: NAME for the scene running when the run ends.",
         [](CommandLine& c, auto&) {
             c.printScene = true;
             return "";
         }},
        {"--set-pref", "KEY=VALUE",
         "Store a preference before the first scene starts: KEY=2 an integer (32-bit), "
         "KEY=\"text\" a text. Repeatable, applied in order.",
         [](CommandLine& c, auto& v) { return preference(v, c); }},
        {"--print-prefs", nullptr,
         "When the run ends, print every stored preference as key=value, sorted by key, in the "
         "form --set-pref takes.",
         [](CommandLine& c, auto&) {
             c.printPrefs = true;
             return "";
         }},
        {"--platform", "NAME",
         "The platform the game believes it runs on: desktop (default), android or ios.",
         [](CommandLine& c, auto& v) { return platformName(v, c); }},
        {"--script", "FILE",
         "Play the timed steps of an input script; headless, in a window, or beside --autoplay.",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a file name", c.script); }},
        {"--verbose", nullptr, "Show the game's informational log lines on the terminal too.",
         [](CommandLine& c, auto&) {
             c.verbose = true;
             return "";
         }},
        {"--promo-url", "URL",
         "The cross-promotion descriptor's address for this run: https, or http on the device's "
         "own loopback address (127.0.0.1, localhost, ::1).",
         [](CommandLine& c, auto& v) { return descriptorUrl(v, c.promoUrl); }},
        {"--native-ads-url", "URL",
         "The native-ad descriptor's address for this run (the gameplay panels' Advertisement "
         "band), under the same rule as --promo-url.",
         [](CommandLine& c, auto& v) { return descriptorUrl(v, c.nativeAdsUrl); }},
        {"--ad-fill", "A=F,B=F,C=F,D=F",
         "How often each advertising network has an advert when asked, from 0 (never) to 1 "
         "(always, the default), drawn from a sequence of seed N (,seed=N; default 1) so that a "
         "run repeats; over remote-settings.json.",
         [](CommandLine& c, auto& v) { return adFill(v, c); }},
        {"--size", "WxH",
         "The window's size and the screenshot's, 16 to 8192 pixels a side; default 1280x720.",
         [](CommandLine& c, auto& v) { return screenSize(v, c); }},
        {"--safe-area", "L,T,R,B",
         "Pretend the device covers this many pixels at the left, top, right and bottom edges, as "
         "a phone's notch and home bar do.",
         [](CommandLine& c, auto& v) { return safeAreaInsets(v, c); }},
        {"--help", nullptr, "Print the usage and exit.",
         [](CommandLine& c, auto&) {
             // Only a flag: parsing goes on, so a bad argument after --help is still reported as
             // an error.
             c.help = true;
             return "";
         }},
        {"--version", nullptr, "Print skyshift VERSION and exit.",
         [](CommandLine& c, auto&) {
             c.version = true;
             return "";
         }},
    };
    return table;
}

// Options that are each fine but cannot be given together.
std::string conflict(const CommandLine& c) {
    // Called once every argument is read, since options may come in any order. The first broken
    // rule is the one reported.
    if (c.frames && c.seconds) return "--frames and --seconds cannot both be given";
    // What counts is that the option was given, not its value: a noise seed of 0 needs --autoplay
    // too.
    if ((c.botNoise || c.hold) && c.autoplay.empty())
        return "--bot-noise and --hold go with --autoplay";
    if (!c.bot.empty() && c.autoplay.empty()) return "--bot goes with --autoplay";
    if (c.monkey && (!c.autoplay.empty() || !c.script.empty()))
        return "--monkey plays alone, without --autoplay or --script";
    if (!c.layoutScreen.empty() && !c.checkLayout) return "--screen goes with --check-layout";
    // Naming the very scene the bot plays is allowed; only a different one is refused.
    if (!c.autoplay.empty() && !c.scene.empty() && c.scene != AutoplayBot::sceneToPlay())
        return std::string("--autoplay plays the scene \"") + AutoplayBot::sceneToPlay() +
               "\", not --scene \"" + c.scene + "\"";
    return "";
}

// A paragraph broken into lines of at most `width` columns, each after `indent` spaces.
std::string wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    // The current line is held back until a word no longer fits.
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        // Indent, line, one space and the word must fit the width. With an indent of 6 and a width
        // of 79, a line of 70 takes a word of 2 (79 columns) but not one of 3 (80). A word too
        // long for any line gets one to itself, uncut, since an empty line is never broken.
        // Lengths are counted in bytes, so the help texts need plain ASCII to come out even.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line.append(word);
        start = end + 1;
    }
    // The loop writes a line only when the next word overflows it, so the last one is still
    // waiting here.
    return out + std::string(indent, ' ') + line + "\n";
}

}  // namespace

// Written by hand, unlike the option list below it in the help: a new entry in the table does not
// appear here by itself, and the line breaks and indents are part of the text.
std::string usageSynopsis() {
    return "usage: skyshift [--headless] [--data-dir DIR] [--scene NAME]\n"
           "                [--frames N | --seconds S] [--set-pref KEY=VALUE]...\n"
           "                [--print-prefs] [--print-scene] [--screenshot FILE.png]\n"
           "                [--platform desktop|android|ios] [--log-file FILE]\n"
           "                [--autoplay tutorial|free|career:N [--bot-noise SEED]\n"
           "                 [--hold S] [--bot VARIANT]] [--monkey SEED]\n"
           "                [--validate-scenes] [--list-types] [--script FILE] [--verbose]\n"
           "                [--size WxH] [--safe-area L,T,R,B] [--promo-url URL]\n"
           "                [--native-ads-url URL] [--ad-fill A=F,B=F,C=F,D=F[,seed=N]]\n"
           "       skyshift --check-layout [--size WxH] [--safe-area L,T,R,B]\n"
           "                [--screen NAME]\n"
           "       skyshift --help | --version\n";
}

// Hands out the names, value words and help without the functions that apply them. A flag's null
// value becomes an empty string, as a std::string cannot be made from a null pointer.
std::vector<OptionWords> optionWords() {
    std::vector<OptionWords> words;
    for (const Option& o : options())
        words.push_back({o.name, o.value ? o.value : "", o.help});
    return words;
}

// Each option on a line of its own, its words below it: a terminal of 80 columns shows them
// without breaking a line.
std::string usage() {
    std::string text = usageSynopsis() + "\noptions:\n";
    for (const OptionWords& o : optionWords()) {
        text.append("  ").append(o.name);
        if (!o.value.empty()) text.append(" ").append(o.value);
        // Indented by six, so that the words stand apart from the option names at two.
        text.append("\n").append(wrapped(o.help, 6, 79));
    }
    return text;
}

std::string versionLine() {
    // Starts from a std::string so that + joins text.
    return std::string("skyshift ") + SKYSHIFT_VERSION;
}

// Expects the arguments without the program's own name, as the first entry is already read as an
// option. An empty list gives the defaults and no error.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Takes --seconds=5 as well as --seconds 5. The split is at the first equals sign, so
        // --set-pref=KEY=2 gives the option --set-pref and the value KEY=2.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            // Kept apart from the value, which may be empty: "--scene=" has an inline value and
            // fails in its own check, and does not swallow the next argument.
            inlineValue = true;
        }
        const Option* option = nullptr;
        // Names must match in full; a shortened one is unknown.
        for (const Option& o : options())
            if (arg == o.name) option = &o;
        if (!option) {
            // Quotes the argument as it was typed, with its value, since arg may have lost that
            // part by now.
            result.error = "unknown option " + args[i];
            return result;
        }
        if (option->value && !inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value (" + option->value + ")";
                return result;
            }
            // The next argument is taken as it stands, even one that begins with dashes, and the
            // loop then passes over it.
            value = args[++i];
        } else if (!option->value && inlineValue) {
            result.error = arg + " takes no value";
            return result;
        }
        // Writes straight into the result. An option given twice overwrites its first value,
        // except --set-pref and --ad-fill, which add to their lists.
        if (std::string problem = option->apply(result.options, value); !problem.empty()) {
            // Reads, for instance: --frames expects a whole number above 0 (got "0").
            result.error = arg + " " + problem + " (got \"" + value + "\")";
            return result;
        }
    }
    // Empty when nothing conflicts, which is also how the caller sees that parsing succeeded.
    result.error = conflict(result.options);
    return result;
}

}  // namespace sky
