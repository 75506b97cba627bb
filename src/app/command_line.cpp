#include "app/command_line.h"

#include "app/autoplay.h"
#include "platform/net/http_client.h"
#include "platform/prefs/pref_value.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace sky {

namespace {

struct Option {
    const char* name;
    const char* value;                                                   // nullptr for a flag
    std::function<std::string(CommandLine&, const std::string&)> apply;  // error text or ""
};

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
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || !(v > 0) ||
        v > kLongestRunSeconds)
        return "expects a number of seconds above 0 (at most 1e8)";
    out = v;
    return "";
}

std::string nonEmpty(const std::string& text, const char* what, std::string& out) {
    if (text.empty()) return std::string("expects ") + what;
    out = text;
    return "";
}

// KEY=123 stores an integer, KEY="text" a text.
std::string preference(const std::string& text, CommandLine& c) {
    std::optional<PreferenceAssignment> assignment = parsePreferenceAssignment(text);
    if (!assignment) return "expects KEY=INTEGER (32-bit) or KEY=\"TEXT\"";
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
    if (!AutoplayPlan::parse(text)) return "expects tutorial, free or career:N with N from 1 to 15";
    c.autoplay = text;
    return "";
}

// WxH, each side from 16 to 8192 pixels.
std::string screenSize(const std::string& text, CommandLine& c) {
    const char* bad = "expects WIDTHxHEIGHT in pixels, each 16 to 8192, such as 2340x1080";
    const auto x = text.find('x');
    if (x == std::string::npos) return bad;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto [wEnd, wError] = std::from_chars(text.data(), text.data() + x, w);
    auto [hEnd, hError] = std::from_chars(text.data() + x + 1, end, h);
    if (wError != std::errc() || wEnd != text.data() + x || hError != std::errc() || hEnd != end ||
        w < 16 || w > 8192 || h < 16 || h > 8192)
        return bad;
    c.width = w;
    c.height = h;
    return "";
}

// L,T,R,B: four pixel counts from 0 to 4096.
std::string safeAreaInsets(const std::string& text, CommandLine& c) {
    std::array<float, 4> insets{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < insets.size(); ++i) {
        int v = -1;
        auto [next, error] = std::from_chars(at, end, v);
        const bool last = i + 1 == insets.size();
        if (error != std::errc() || v < 0 || v > 4096 || (last ? next != end : *next != ','))
            return "expects LEFT,TOP,RIGHT,BOTTOM in pixels, each 0 to 4096, such as 88,0,88,42";
        insets[i] = float(v);
        at = next + 1;
    }
    c.safeArea = insets;
    return "";
}

std::string noiseSeed(const std::string& text, CommandLine& c) {
    std::uint32_t seed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return "expects a whole number from 0 to 4294967295";
    c.botNoise = seed;
    return "";
}

std::string botVariant(const std::string& text, CommandLine& c) {
    if (!AutoplayPlan::parseVariant(text)) return "expects crash, water or literal";
    c.bot = text;
    return "";
}

std::string screenshotPath(const std::string& path, CommandLine& out) {
    if (path.size() < 5 || !path.ends_with(".png")) return "expects a file name ending in .png";
    out.screenshot = path;
    return "";
}

// The client's own rule: https, or http on the device's loopback address.
std::string promoUrl(const std::string& url, CommandLine& c) {
    if (std::string refusal = HttpClient::refusalOf(url); !refusal.empty())
        return "expects an https address, or http on 127.0.0.1 or localhost: " + refusal;
    c.promoUrl = url;
    return "";
}

const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"--headless", nullptr,
         [](CommandLine& c, auto&) {
             c.headless = true;
             return "";
         }},
        {"--scene", "NAME",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a scene name", c.scene); }},
        {"--frames", "N", [](CommandLine& c, auto& v) { return positiveInteger(v, c.frames); }},
        {"--seconds", "S", [](CommandLine& c, auto& v) { return positiveNumber(v, c.seconds); }},
        {"--data-dir", "DIR",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a folder", c.dataDir); }},
        {"--log-file", "FILE",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a file name", c.logFile); }},
        {"--validate-scenes", nullptr,
         [](CommandLine& c, auto&) {
             c.validateScenes = true;
             return "";
         }},
        {"--list-types", nullptr,
         [](CommandLine& c, auto&) {
             c.listTypes = true;
             return "";
         }},
        {"--screenshot", "FILE.png", [](CommandLine& c, auto& v) { return screenshotPath(v, c); }},
        {"--autoplay", "tutorial|free|career:N",
         [](CommandLine& c, auto& v) { return autoplayPlan(v, c); }},
        {"--bot-noise", "SEED", [](CommandLine& c, auto& v) { return noiseSeed(v, c); }},
        {"--hold", "S", [](CommandLine& c, auto& v) { return positiveNumber(v, c.hold); }},
        {"--bot", "VARIANT", [](CommandLine& c, auto& v) { return botVariant(v, c); }},
        {"--print-scene", nullptr,
         [](CommandLine& c, auto&) {
             c.printScene = true;
             return "";
         }},
        {"--set-pref", "KEY=VALUE", [](CommandLine& c, auto& v) { return preference(v, c); }},
        {"--print-prefs", nullptr,
         [](CommandLine& c, auto&) {
             c.printPrefs = true;
             return "";
         }},
        {"--platform", "NAME", [](CommandLine& c, auto& v) { return platformName(v, c); }},
        {"--script", "FILE",
         [](CommandLine& c, auto& v) { return nonEmpty(v, "a file name", c.script); }},
        {"--verbose", nullptr,
         [](CommandLine& c, auto&) {
             c.verbose = true;
             return "";
         }},
        {"--promo-url", "URL", [](CommandLine& c, auto& v) { return promoUrl(v, c); }},
        {"--size", "WxH", [](CommandLine& c, auto& v) { return screenSize(v, c); }},
        {"--safe-area", "L,T,R,B", [](CommandLine& c, auto& v) { return safeAreaInsets(v, c); }},
        {"--help", nullptr,
         [](CommandLine& c, auto&) {
             c.help = true;
             return "";
         }},
        {"--version", nullptr,
         [](CommandLine& c, auto&) {
             c.version = true;
             return "";
         }},
    };
    return table;
}

// Options that are each fine but cannot be given together.
std::string conflict(const CommandLine& c) {
    if (c.frames && c.seconds) return "--frames and --seconds cannot both be given";
    if ((c.botNoise || c.hold) && c.autoplay.empty())
        return "--bot-noise and --hold go with --autoplay";
    if (!c.bot.empty() && c.autoplay.empty()) return "--bot goes with --autoplay";
    if (!c.autoplay.empty() && !c.scene.empty() && c.scene != AutoplayBot::sceneToPlay())
        return std::string("--autoplay plays the scene \"") + AutoplayBot::sceneToPlay() +
               "\", not --scene \"" + c.scene + "\"";
    if ((c.botNoise || c.hold) && c.autoplay.empty())
        return "--bot-noise and --hold go with --autoplay";
    return "";
}

}  // namespace

std::string usage() {
    std::string text =
        "usage: skyshift [--headless] [--data-dir DIR] [--scene NAME] [--frames N | --seconds S]\n"
        "                [--set-pref KEY=VALUE]... [--print-prefs] [--print-scene]\n"
        "                [--platform desktop|android|ios] [--log-file FILE] [--screenshot "
        "FILE.png]\n"
        "                [--autoplay tutorial|free|career:N [--bot-noise SEED] [--hold S]\n"
        "                 [--bot VARIANT]]\n"
        "                [--validate-scenes] [--list-types] [--script FILE] [--verbose]\n"
        "                [--size WxH] [--safe-area L,T,R,B] [--promo-url URL]\n"
        "       skyshift --help | --version\n"
        "\n";
    for (const Option& o : options())
        text += std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "") + "\n";
    return text;
}

std::string versionLine() {
    return std::string("skyshift ") + SKYSHIFT_VERSION;
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Option* option = nullptr;
        for (const Option& o : options())
            if (arg == o.name) option = &o;
        if (!option) {
            result.error = "unknown option " + args[i];
            return result;
        }
        if (option->value && !inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value (" + option->value + ")";
                return result;
            }
            value = args[++i];
        } else if (!option->value && inlineValue) {
            result.error = arg + " takes no value";
            return result;
        }
        if (std::string problem = option->apply(result.options, value); !problem.empty()) {
            result.error = arg + " " + problem + " (got \"" + value + "\")";
            return result;
        }
    }
    result.error = conflict(result.options);
    return result;
}

}  // namespace sky
