/*
 * Runs command lines through the shell and collects their output and exit status.
 */
#include "support/game_process.h"

#include <sys/wait.h>

#include <cstdio>

namespace sky::test {

GameRun runGameIn(const std::string& dataDir, const std::string& args) {
    return runCommand(std::string(SKYSHIFT_EXECUTABLE) + " --data-dir " + dataDir + " " + args);
}

GameRun runCommand(const std::string& commandLine) {
    const std::string command = commandLine + " 2>&1";
    GameRun run{-1, ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, n);
    int status = ::pclose(pipe);
    // An exit code of 3 is returned as 3; an end by signal gives -1, as does a failed popen.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace sky::test
