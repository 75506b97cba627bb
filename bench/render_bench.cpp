// Frame cost of a busy scene: 2,000 objects over the eight built-in meshes and four colours each,
// drawn at 1280×720 (Mesa's software renderer when there is no GPU), with draw calls and
// allocations counted per frame; and the same under a 200-element canvas of panels and texts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_data.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counting every C++ allocation of the program. Kept out of line so that the compiler does not
// pair the malloc and free inside them with new and delete at the call sites.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace sky;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kObjects = 2000;

nlohmann::json busyScene() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "MainCamera"},
                       {"position", {0, 40, -40}},
                       {"rotation", {35, 0, 0}},
                       {"components", {{{"type", "Camera"}, {"farClipPlane", 500}}}}});
    const float colours[4][3] = {
        {1, 0.4f, 0.1f}, {0.1f, 0.9f, 1}, {1, 0.1f, 0.8f}, {0.9f, 0.9f, 0.2f}};
    for (int i = 0; i < kObjects; ++i) {
        int mesh = i % int(kMeshNames.size());
        const float* c = colours[(i / int(kMeshNames.size())) % 4];
        objects.push_back({{"name", "Object" + std::to_string(i)},
                           {"position", {float(i % 50 - 25) * 2.2f, 0, float(i / 50) * 2.2f}},
                           {"rotation", {0, float(i * 37 % 360), 0}},
                           {"components",
                            {{{"type", "MeshRenderer"},
                              {"mesh", kMeshNames[std::size_t(mesh)]},
                              {"color", {c[0], c[1], c[2]}},
                              {"emission", {c[0] * 0.3f, c[1] * 0.3f, c[2] * 0.3f}}}}}});
    }
    return {{"settings", {{"fog", {{"start", 40}, {"end", 200}}}}}, {"objects", objects}};
}

// A garage-like grid of 100 cards, each a panel with a line of text: 200 UI elements.
nlohmann::json hudCanvas() {
    nlohmann::json cards = nlohmann::json::array();
    for (int i = 0; i < 100; ++i) {
        const float x = float(i % 10) * 124 - 558, y = float(i / 10) * 68 - 306;
        nlohmann::json label = {{"name", "Label"},
                                {"components",
                                 {{{"type", "RectTransform"},
                                   {"anchorMin", {0, 0}},
                                   {"anchorMax", {1, 1}},
                                   {"sizeDelta", {-8, 0}}},
                                  {{"type", "Text"},
                                   {"text", "Bike " + std::to_string(i) + " 1200 XP"},
                                   {"fontSize", 18},
                                   {"color", "#eaf8ff"}}}}};
        cards.push_back(
            {{"name", "Card" + std::to_string(i)},
             {"components",
              {{{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {116, 60}}},
               {{"type", "Image"}, {"color", {0.05, 0.08, 0.2, 0.8}}}}},
             {"children", {label}}});
    }
    return {{"name", "Hud"}, {"components", {{{"type", "Canvas"}}}}, {"children", cards}};
}

// One engine with the busy scene for the whole program.
struct Bench {
    Bench() : engine(settings()) {
        Logger::instance().setConsole(false);
        registerAllTypes(engine.types());
        engine.scenes().loadNow(busyScene(), "Busy");
    }
    void load(bool withHud) {
        nlohmann::json scene = busyScene();
        if (withHud) scene["objects"].push_back(hudCanvas());
        engine.scenes().loadNow(scene, withHud ? "BusyHud" : "Busy");
    }
    static EngineSettings settings() {
        EngineSettings s;
        s.assetsDir = findAssetsDir();
        s.dataDir = "/tmp";
        return s;
    }
    Engine engine;
};

Bench& bench() {
    static Bench b;
    return b;
}

void countPerFrame(benchmark::State& state, long allocationsBefore) {
    // Read before the counters below allocate their own entries.
    double allocated = double(allocations.load() - allocationsBefore);
    const RenderStats& stats = bench().engine.renderer().stats();
    state.counters["allocs_per_frame"] = allocated / double(state.iterations());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
}

// Gathering and sorting what the camera sees: the CPU half, no GL.
void BM_PrepareBatches(benchmark::State& state) {
    Renderer& renderer = bench().engine.renderer();
    Camera& camera = *bench().engine.find("MainCamera")->getComponent<Camera>();
    renderer.prepare(camera, float(kWidth) / kHeight, kHeight);  // warm
    long before = allocations.load();
    for (auto _ : state) {
        renderer.resetStats();
        renderer.prepare(camera, float(kWidth) / kHeight, kHeight);
        benchmark::DoNotOptimize(renderer.instances().data());
    }
    countPerFrame(state, before);
    state.counters["batches"] = double(renderer.batches().size());
}
BENCHMARK(BM_PrepareBatches);

// A whole frame: the engine's frame, the draw and the swap, at 1280×720 in a hidden window.
void drawFrames(benchmark::State& state, bool withHud) {
    bench().load(withHud);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::open(options, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    Renderer& renderer = bench().engine.renderer();
    if (!renderer.startDrawing(window->flavour(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.setQualityLevel(int(state.range(0)));
    auto frame = [&] {
        bench().engine.frame(1.0f / 60.0f);
        renderer.draw(kWidth, kHeight);
        window->swap();
    };
    for (int i = 0; i < 5; ++i)
        frame();  // warm
    long before = allocations.load();
    for (auto _ : state)
        frame();
    countPerFrame(state, before);
    state.counters["ui_triangles"] = double(renderer.uiPass()->batch().vertices().size() / 3);
    renderer.stopDrawing();
}

void BM_DrawFrame(benchmark::State& state) {
    drawFrames(state, false);
}
BENCHMARK(BM_DrawFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawFrameWithUi(benchmark::State& state) {
    drawFrames(state, true);
}
BENCHMARK(BM_DrawFrameWithUi)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
