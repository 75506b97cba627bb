// Peak memory of the whole game while the bot plays career level 1 through the menus: headless,
// and in a 2340x1080 window (SDL's offscreen driver where there is no display), each the game's
// own executable run as a child in a throwaway data folder; the figure is the child's peak
// resident set as the kernel counts it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game beside the benchmarks' folder (build/skyshift for build/bench/memory_bench).
fs::path gameExecutable() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "skyshift";
}

// The child's peak in MiB, or a negative number when it did not complete the level.
double peakOfRun(std::vector<std::string> args) {
    const fs::path dataDir = fs::temp_directory_path() / "skyshift-bench-memory";
    fs::remove_all(dataDir);
    const std::string game = gameExecutable().string();
    args.insert(args.begin(), game);
    args.insert(args.end(), {"--autoplay", "career:1", "--data-dir", dataDir.string()});
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        freopen("/dev/null", "w", stdout);
        execv(game.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_maxrss) / 1024.0;  // Linux counts it in KiB
}

void BM_PeakMemoryCareerLevel1(benchmark::State& state, std::vector<std::string> args) {
    double peak = 0;
    for (auto _ : state) {
        peak = peakOfRun(args);
        if (peak < 0) {
            state.SkipWithError("the game did not complete career level 1");
            return;
        }
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK_CAPTURE(BM_PeakMemoryCareerLevel1, headless, std::vector<std::string>{"--headless"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_PeakMemoryCareerLevel1, window_2340x1080,
                  std::vector<std::string>{"--size", "2340x1080"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
