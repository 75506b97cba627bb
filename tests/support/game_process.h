#pragma once

#include <string>

namespace sky::test {

// One run of the built game as a separate process.
struct GameRun {
    int status;
    std::string out;  // standard output and standard error together
};

// Runs build/skyshift with the given data folder and arguments (shell words).
GameRun runGameIn(const std::string& dataDir, const std::string& args);
// Runs a shell command line, its standard error joined to its output.
GameRun runCommand(const std::string& command);

}  // namespace sky::test
