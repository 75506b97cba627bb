// Start-up: from the engine's creation to the end of the first frame of the game's first scene,
// headless and in a window (its GL context, the renderer's resources, the first draw and
// swap), each measured in a child process forked before anything of the game has been made, as
// a fresh start of the game would find it; and, for the floor under the window's figure, a
// window alone: its context made, cleared and shown, with no game at all.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"

namespace sky {
namespace {

constexpr const char* kFirstScene = "Splash";

// The steps of a start, in seconds since the engine began to be made.
struct StartTimes {
    double scene = 0;    // the engine is made (its sound device opening) and the scene loaded
    double window = 0;   // the window and its GL context are open
    double drawing = 0;  // the renderer's GL resources are made
    double frame = 0;    // the first frame is drawn and shown
};

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

enum class Start { Headless, Windowed, WindowAlone };

// The game's 1280×720 window, running free; nullptr when it cannot open.
std::unique_ptr<Window> openWindow(Clock::time_point begin, StartTimes& times) {
    std::string error;
    WindowOptions options;
    options.vsync = false;
    std::unique_ptr<Window> window = Window::open(options, error);
    times.window = since(begin);
    return window;
}

// A window and its GL context, cleared and shown: what any program pays to draw a first frame.
bool windowAlone(StartTimes& times) {
    const Clock::time_point begin = Clock::now();
    std::unique_ptr<Window> window = openWindow(begin, times);
    if (!window) return false;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->swap();
    times.frame = since(begin);
    return true;
}

// The child's side: false when the game could not start.
bool start(Start kind, StartTimes& times) {
    if (kind == Start::WindowAlone) return windowAlone(times);
    const bool windowed = kind == Start::Windowed;
    Logger::instance().setConsole(false);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "skyshift-bench-start";
    const Clock::time_point begin = Clock::now();
    Engine engine(EngineSettings{findAssetsDir(), dataDir.string(), !windowed});
    registerAllTypes(engine.types());
    engine.scenes().loadNow(kFirstScene);
    times.scene = since(begin);
    if (!windowed) {
        engine.frame(1.0f / 60.0f);
        times.frame = since(begin);
        return true;
    }
    std::unique_ptr<Window> window = openWindow(begin, times);
    std::string error;
    if (!window || !engine.renderer().startDrawing(window->flavour(), error)) return false;
    times.drawing = since(begin);
    engine.frame(1.0f / 60.0f);
    int width = 0, height = 0;
    window->drawableSize(width, height);
    engine.renderer().draw(width, height);
    window->swap();
    times.frame = since(begin);
    engine.renderer().stopDrawing();
    return true;
}

bool startInFreshProcess(Start kind, StartTimes& times) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        StartTimes measured;
        const bool ok =
            start(kind, measured) && write(fds[1], &measured, sizeof measured) == sizeof measured;
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    const bool ok = child > 0 && read(fds[0], &times, sizeof times) == sizeof times;
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return ok;
}

void BM_StartToFirstFrame(benchmark::State& state, Start kind) {
    StartTimes total;
    for (auto _ : state) {
        StartTimes times;
        if (!startInFreshProcess(kind, times)) {
            state.SkipWithError("the game did not start in the child process");
            return;
        }
        state.SetIterationTime(times.frame);
        total.scene += times.scene;
        total.window += times.window;
        total.drawing += times.drawing;
        total.frame += times.frame;
    }
    if (kind != Start::Windowed) return;
    const double n = double(state.iterations());
    state.counters["engine_and_scene_ms"] = total.scene / n * 1e3;
    state.counters["window_ms"] = (total.window - total.scene) / n * 1e3;
    state.counters["gl_resources_ms"] = (total.drawing - total.window) / n * 1e3;
    state.counters["first_draw_ms"] = (total.frame - total.drawing) / n * 1e3;
}

// Each a fresh process, so a few starts give a steady figure.
void freshStarts(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, headless, Start::Headless)->Apply(freshStarts);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, window, Start::Windowed)->Apply(freshStarts);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, window_alone, Start::WindowAlone)->Apply(freshStarts);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
