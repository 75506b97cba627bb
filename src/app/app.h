#pragma once

#include <string>
#include <vector>

namespace sky {

// The whole program: reads the command line, runs the game, returns the exit status
// (0 success, 1 a failure at run time, 2 a command line it did not understand).
int runApp(const std::vector<std::string>& args);

}  // namespace sky
