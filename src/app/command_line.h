#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sky {

struct CommandLine {
    bool headless = false;
    std::string scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string logFile;     // every log line goes here; the terminal shows warnings and errors
    std::string screenshot;  // a PNG of the run's last frame
    bool validateScenes = false;
    bool listTypes = false;  // every component type scene files can use, with its fields
    bool printScene = false;
    std::string autoplay;                   // "career:N"
    std::optional<std::uint32_t> botNoise;  // a seed for the bot's human-like jitter
    std::optional<double> hold;             // seconds an autoplay run goes on after its result
    std::string bot;                        // --bot VARIANT: "crash" or "water"
    std::optional<std::uint32_t> monkey;    // --monkey SEED: the random player's seed
    // --set-pref KEY=VALUE, in the order given: an integer, or a text in double quotes.
    std::vector<std::pair<std::string, std::variant<int, std::string>>> setPrefs;
    bool printPrefs = false;
    std::string platform;            // "desktop", "android" or "ios"; empty: the build's own
    std::string script;              // timed input steps, see input_script.h
    bool verbose = false;            // the terminal shows the informational log lines too
    int width = 1280, height = 720;  // --size WxH: the window and the screenshot
    bool sizeGiven = false;
    bool checkLayout = false;  // every screen laid out at the sizes asked for, checked
    std::string layoutScreen;  // --screen NAME: only this one of the layout check's screens
    // --safe-area L,T,R,B: pixels of the screen's edges to keep clear, as a phone's notch does.
    std::optional<std::array<float, 4>> safeArea;
    std::string promoUrl;      // the cross-promotion descriptor's address for this run
    std::string nativeAdsUrl;  // the native-ad descriptor's address for this run
    // --ad-fill A=1,B=0,C=0.5,D=1[,seed=N]: the remote settings "AdFillA" … "AdFillSeed" for
    // this run, over remote-settings.json.
    std::vector<std::pair<std::string, double>> adFill;
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the command line was understood
};

// Never exits and never throws: a command line it does not understand comes back as an error.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
// An option as --help, the man page and the README name and describe it.
struct OptionWords {
    std::string_view name;   // "--scene"
    std::string_view value;  // "NAME"; empty for a flag
    std::string_view help;   // what it does, in a sentence or two
};
// Every option the command line takes, in the order --help lists them.
std::vector<OptionWords> optionWords();
// How the options go together: the usage's first lines, "usage: skyshift [--headless] ...".
std::string usageSynopsis();
// The synopsis, then every option with its words, for a terminal of 80 columns.
std::string usage();
// "skyshift 0.1.0": the name and the version the build was made as.
std::string versionLine();

}  // namespace sky
