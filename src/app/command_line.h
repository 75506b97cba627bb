#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sky {

struct CommandLine {
    bool headless = false;
    std::string scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string logFile;
    std::string screenshot;  // a PNG of the run's last frame
    bool validateScenes = false;
    bool printScene = false;
    bool help = false;
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the command line was understood
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace sky
