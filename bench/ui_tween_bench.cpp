// A busy menu frame: 1,000 running tweens (a tenth of them pulses that restart every 0.2 s) and
// a canvas of 200 elements laid out and hit-tested, counting heap allocations once warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "platform/anim/tween_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace {
// Counts calls to the operator new below and never goes down, so a benchmark reads it before and
// after a step and keeps the difference. The default array new forwards to that operator, so
// arrays count as well; direct malloc calls do not.
std::atomic<long> allocations{0};
}  // namespace

// GCC 12 sees the replaced delete inlined next to a `new` and calls free() mismatched; they are
// this file's own pair, so the warning does not apply.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace sky {
namespace {

// Together these make the 1,000 tweens: a scale and a move for each box (960) and a fill for each
// of the 40 gauges. The pulses replace the scale tween of the first 100 boxes.
constexpr int kPanels = 20;
constexpr int kBoxes = 480;
constexpr int kPulses = 100;

// Appended rather than concatenated: GCC 12 warns falsely about `"literal" + std::string`.
std::string numbered(std::string prefix, int n) {
    prefix += std::to_string(n);
    return prefix;
}

// 20 panels of 9 children each: 4 buttons, 3 texts, 2 radial gauges (200 elements).
nlohmann::json menuScene() {
    using nlohmann::json;
    json canvas = {{"name", "Canvas"}, {"components", json::array({{{"type", "Canvas"}}})}};
    // Five columns by four rows: p = 7 is column 2, row 1, placed at x = 0, y = -80.
    for (int p = 0; p < kPanels; ++p) {
        json panel = {{"name", numbered("Panel", p)},
                      {"components",
                       {{{"type", "RectTransform"},
                         {"anchoredPosition", {-570 + (p % 5) * 285, -250 + (p / 5) * 170}},
                         {"sizeDelta", {260, 150}}},
                        {{"type", "Image"}, {"color", "#202040"}}}}};
        for (int c = 0; c < 9; ++c) {
            json rect = {{"type", "RectTransform"},
                         {"anchoredPosition", {-90 + (c % 3) * 90, -45 + (c / 3) * 45}},
                         {"sizeDelta", {80, 40}}};
            // json::array keeps this a list even while it holds a single component.
            json parts = json::array({rect});
            if (c < 4) {
                parts.push_back({{"type", "Image"}});
                parts.push_back({{"type", "Button"}});
            } else if (c < 7) {
                parts.push_back({{"type", "Text"}, {"text", "1234 XP"}});
            } else {
                parts.push_back({{"type", "Image"}, {"fillMethod", "radial360"}});
            }
            // The first push_back turns the missing "children" value into an array.
            panel["children"].push_back({{"name", numbered("E", c)}, {"components", parts}});
        }
        // This stores a copy, so the panel must have all its children by now.
        canvas["children"].push_back(panel);
    }
    json objects = json::array({canvas});
    // Boxes are root objects with no components, so they add tween targets without adding UI
    // elements.
    for (int b = 0; b < kBoxes; ++b)
        objects.push_back({{"name", numbered("Box", b)}});
    return {{"objects", objects}};
}

// Keeps one object's scale swinging: each tween's completion starts the opposite one, so one scale
// tween is running at a time. The callbacks capture this, so a Pulse must stay at its address
// while its tween can still complete.
class Pulse {
public:
    Pulse(TweenSystem& tweens, GameObject& object) : tweens_(tweens), object_(object) { shrink(); }

private:
    void shrink() {
        tweens_.scale(object_, object_.transform().localScale() * 0.98f, 0.2f)
            .ease(Ease::InOutSine)
            .ignoreTimeScale()
            .onComplete([this] { grow(); });
    }
    void grow() {
        // 1.0204081 is about 1 / 0.98, so a shrink and a grow bring the scale back to almost where
        // it began, without drifting far over many rounds.
        tweens_.scale(object_, object_.transform().localScale() * 1.0204081f, 0.2f)
            .ease(Ease::InOutSine)
            .ignoreTimeScale()
            .onComplete([this] { shrink(); });
    }
    TweenSystem& tweens_;
    GameObject& object_;
};

struct BusyMenu {
    BusyMenu() {
        Logger::instance().setConsole(false);
        EngineSettings settings;
        settings.assetsDir = findAssetsDir();
        engine = std::make_unique<Engine>(settings);
        // The scene data names its components by type, so the types are registered before it is
        // loaded.
        registerAllTypes(engine->types());
        engine->scenes().loadNow(menuScene(), "Bench");
        TweenSystem& tweens = engine->tweens();
        for (int b = 0; b < kBoxes; ++b) {
            GameObject& box = *engine->find(numbered("Box", b));
            if (b < kPulses) {
                pulses.push_back(std::make_unique<Pulse>(tweens, box));
            } else {
                // At 1/60 s a frame, a million seconds is 60 million frames, so these tweens keep
                // running throughout and their number holds steady.
                tweens.scale(box, {2, 2, 2}, 1e6f).ease(Ease::OutElastic);
            }
            tweens.moveLocal(box, {0, 10, 0}, 1e6f);
        }
        for (int p = 0; p < kPanels; ++p)
            for (int g = 7; g < 9; ++g) {
                // Every panel has its own E7 and E8, so the gauge is looked up by full path, such
                // as "Canvas/Panel3/E7".
                GameObject& gauge = *engine->find(numbered(numbered("Canvas/Panel", p) + "/E", g));
                tweens.fill(*gauge.getComponent<Image>(), 0.0f, 1e6f);
            }
    }
    std::unique_ptr<Engine> engine;
    // Held by pointer so that growing the vector does not move a Pulse its callbacks point to.
    std::vector<std::unique_ptr<Pulse>> pulses;
};

// A whole engine frame: tweens, a press and a release on a button, the layout at frame end.
void BM_MenuFrame(benchmark::State& state) {
    BusyMenu menu;
    Engine& engine = *menu.engine;
    UiSystem& ui = engine.ui();
    const glm::vec2 button = ui.screenRectOf(*engine.find("Canvas/Panel7/E1"))->centre();
    // 120 frames are 2 s, about ten 0.2 s pulse tweens.
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0f / 60.0f);  // warm: every pulse has restarted
    long frames = 0, allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        // Even frames press and odd ones release, so a full click spans two iterations.
        if (frames % 2 == 0)
            ui.pointerDown(0, button);
        else
            ui.pointerUp(0, button);
        engine.frame(1.0f / 60.0f);
        allocated += allocations.load() - before;
        ++frames;
    }
    state.counters["tweens"] = double(engine.tweens().runningCount());
    state.counters["elements"] = double(ui.elements().size());
    state.counters["allocs_per_frame"] = double(allocated) / double(frames);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// Layout of the 200 elements plus ten hit tests, on their own.
void BM_LayoutAndHitTest(benchmark::State& state) {
    BusyMenu menu;
    UiSystem& ui = menu.engine->ui();
    // One layout before counting keeps first-time allocations out of the figure.
    ui.layout();
    long rounds = 0, allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        ui.layout();
        // The points run diagonally from (64, 100) to (1216, 550), crossing different panels and
        // gaps.
        for (int k = 0; k < 10; ++k)
            benchmark::DoNotOptimize(ui.hit({64.0f + 128 * k, 100.0f + 50 * k}));
        allocated += allocations.load() - before;
        ++rounds;
    }
    state.counters["allocs_per_frame"] = double(allocated) / double(rounds);
}
BENCHMARK(BM_LayoutAndHitTest)->Unit(benchmark::kMicrosecond);

// The tween phase alone with its 1,000 tweens.
void BM_TweenUpdate(benchmark::State& state) {
    BusyMenu menu;
    Engine& engine = *menu.engine;
    for (int i = 0; i < 60; ++i)
        engine.frame(1.0f / 60.0f);
    long rounds = 0, allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        // The tween step runs between the clock's begin and end calls, which give it the same 1/60
        // s step as a whole frame.
        engine.time().beginFrame(1.0f / 60.0f);
        engine.tweens().afterRoutines();
        engine.time().endFrame();
        allocated += allocations.load() - before;
        ++rounds;
    }
    state.counters["tweens"] = double(engine.tweens().runningCount());
    state.counters["allocs_per_frame"] = double(allocated) / double(rounds);
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
