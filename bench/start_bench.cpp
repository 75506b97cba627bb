// Start-up: from the engine's creation to the end of the first frame of the game's first scene,
// headless (also straight into "Main Menu") and in a window (its GL context, the renderer's
// resources, the first draw and swap), each measured in a child process forked before anything
// of the game has been made, as a fresh start of the game would find it; and, for the floor
// under the window's figure, a window alone (its context made, cleared and shown) and a bare
// window that compiles one program and draws one triangle with it, with no game at all. The
// last benchmark starts the game's window and the bare triangle in turn and gives the ratio of
// their medians.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
constexpr const char* kMenuScene = "Main Menu";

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

enum class Start { Headless, HeadlessMainMenu, Windowed, WindowAlone, WindowTriangle };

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

unsigned compileStage(GLenum stage, const std::string& source) {
    const unsigned shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The least a GL program draws: one program compiled and linked, one triangle drawn and shown.
bool windowTriangle(StartTimes& times) {
    const Clock::time_point begin = Clock::now();
    std::unique_ptr<Window> window = openWindow(begin, times);
    if (!window) return false;
    const std::string version = window->flavour() == GlFlavour::Es30
                                    ? "#version 300 es\nprecision mediump float;\n"
                                    : "#version 330 core\n";
    const unsigned vs = compileStage(GL_VERTEX_SHADER, version + R"(
        void main() {
            vec2 corner = vec2(gl_VertexID == 1 ? 1.0 : -1.0, gl_VertexID == 2 ? 1.0 : -1.0);
            gl_Position = vec4(corner * 0.5, 0.0, 1.0);
        })");
    const unsigned fs = compileStage(GL_FRAGMENT_SHADER, version + R"(
        out vec4 colour;
        void main() { colour = vec4(1.0, 0.5, 0.2, 1.0); })");
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    unsigned vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    window->swap();
    times.frame = since(begin);
    return linked == GL_TRUE;
}

// The child's side: false when the game could not start.
bool start(Start kind, StartTimes& times) {
    if (kind == Start::WindowAlone) return windowAlone(times);
    if (kind == Start::WindowTriangle) return windowTriangle(times);
    const bool windowed = kind == Start::Windowed;
    Logger::instance().setConsole(false);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "skyshift-bench-start";
    const Clock::time_point begin = Clock::now();
    Engine engine(EngineSettings{findAssetsDir(), dataDir.string(), !windowed});
    registerAllTypes(engine.types());
    engine.scenes().loadNow(kind == Start::HeadlessMainMenu ? kMenuScene : kFirstScene);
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
BENCHMARK_CAPTURE(BM_StartToFirstFrame, headless_main_menu, Start::HeadlessMainMenu)
    ->Apply(freshStarts);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, window, Start::Windowed)->Apply(freshStarts);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, window_alone, Start::WindowAlone)->Apply(freshStarts);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, window_one_triangle, Start::WindowTriangle)
    ->Apply(freshStarts);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game's window start and the bare triangle's, one after the other, so that a busy machine
// slows both alike.
void BM_WindowStartOverBareTriangle(benchmark::State& state) {
    std::vector<double> game, bare;
    for (auto _ : state) {
        StartTimes ours, triangle;
        if (!startInFreshProcess(Start::Windowed, ours) ||
            !startInFreshProcess(Start::WindowTriangle, triangle)) {
            state.SkipWithError("a window did not start in the child process");
            return;
        }
        game.push_back(ours.frame);
        bare.push_back(triangle.frame);
        state.SetIterationTime(ours.frame + triangle.frame);
    }
    state.counters["game_ms"] = median(game) * 1e3;
    state.counters["triangle_ms"] = median(bare) * 1e3;
    state.counters["ratio"] = median(game) / median(bare);
}
BENCHMARK(BM_WindowStartOverBareTriangle)->Apply(freshStarts);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
