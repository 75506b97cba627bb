// Frame cost of a busy scene: 2,000 objects over the eight built-in meshes and four colours each,
// drawn at 1280×720 (Mesa's software renderer when there is no GPU), with draw calls, triangles
// and allocations counted per frame; the same under a 200-element canvas of panels and texts;
// frames with and without that canvas in turn, for their ratio; and frames of the renderer in
// turn with a bare instanced GL program drawing the same meshes, for theirs.
//
// Every frame waits for its pixels (see Drawing::frame). The machine's other work moves these
// figures a good deal: compare builds in one run each, alternating, with the rasteriser's
// threads fixed, e.g.
//   LP_NUM_THREADS=4 taskset -c 0-4 build/bench/render_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/paths.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"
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

// A hidden 1280×720 window whose context the renderer draws with, for one benchmark.
struct Drawing {
    explicit Drawing(benchmark::State& state) {
        std::string error;
        window = Window::openHidden(kWidth, kHeight, error);
        if (!window) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        if (!renderer().startDrawing(window->flavour(), error)) {
            state.SkipWithError(error.c_str());
            window.reset();
            return;
        }
        renderer().setQualityLevel(int(state.range(0)));
    }
    ~Drawing() {
        if (window) renderer().stopDrawing();
    }
    static Renderer& renderer() { return bench().engine.renderer(); }
    // The engine's frame, the draw and the swap, waiting for the frame's pixels as a software
    // rasteriser's swap does on a real display: a hidden window's swap does nothing, and a
    // frame no one reads could be dropped unrasterised by the clear of the next.
    void frame() {
        bench().engine.frame(1.0f / 60.0f);
        renderer().draw(kWidth, kHeight);
        window->swap();
        glFinish();
    }
    std::unique_ptr<Window> window;
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void drawFrames(benchmark::State& state, bool withHud) {
    bench().load(withHud);
    Drawing drawing(state);
    if (!drawing.window) return;
    for (int i = 0; i < 5; ++i)
        drawing.frame();  // warm
    long before = allocations.load();
    for (auto _ : state)
        drawing.frame();
    countPerFrame(state, before);
    state.counters["ui_triangles"] =
        double(Drawing::renderer().uiPass()->batch().vertices().size() / 3);
}

void BM_DrawFrame(benchmark::State& state) {
    drawFrames(state, false);
}
BENCHMARK(BM_DrawFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawFrameWithUi(benchmark::State& state) {
    drawFrames(state, true);
}
BENCHMARK(BM_DrawFrameWithUi)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs of frames with the canvas and without it in turn, so that both meet the same load on
// the machine, each run as the game runs its frames (the rasteriser finishing one frame while
// the next is prepared): `hud_ratio` is what the HUD adds to a frame.
void BM_HudAgainstPlainFrame(benchmark::State& state) {
    constexpr int kRun = 8;
    bench().load(true);
    Drawing drawing(state);
    if (!drawing.window) return;
    GameObject& hud = *bench().engine.find("Hud");
    double withHud = 0, plain = 0;
    for (int i = 0; i < 5; ++i)
        drawing.frame();
    for (auto _ : state) {
        for (bool shown : {true, false}) {
            hud.setActive(shown);
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kRun; ++i)
                drawing.frame();
            (shown ? withHud : plain) += millisecondsSince(start) / kRun;
        }
    }
    const double n = double(state.iterations());
    state.counters["hud_ms"] = withHud / n;
    state.counters["plain_ms"] = plain / n;
    state.counters["hud_ratio"] = withHud / plain;
}
BENCHMARK(BM_HudAgainstPlainFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a bare GL 3.3 program does to draw the same triangles: a sky triangle, then one instanced
// draw per mesh and level of detail the renderer chose, from an instance buffer written again
// each frame (the objects of a game move), with the renderer's own shaders, straight into the
// window.
class BareGl {
public:
    explicit BareGl(GlFlavour flavour) {
        mesh_ = program(flavour, kMeshShader);
        sky_ = program(flavour, kSkyShader);
        glGenVertexArrays(1, &emptyVao_);
        Renderer& renderer = bench().engine.renderer();
        Camera& camera = *bench().engine.find("MainCamera")->getComponent<Camera>();
        renderer.prepare(camera, float(kWidth) / kHeight, kHeight);
        const glm::mat4 projection = camera.projectionMatrix(float(kWidth) / kHeight);
        viewProjection_ = projection * camera.viewMatrix();
        rays_ = pixelRays(projection, kWidth, kHeight);
        placed_.assign(renderer.instances().begin(), renderer.instances().end());
        glGenBuffers(1, &instances_);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(placed_.size() * sizeof(InstanceData)),
                     placed_.data(), GL_DYNAMIC_DRAW);
        for (const Batch& batch : renderer.batches())
            upload(builtinMesh(batch.mesh, batch.detail), batch.first, batch.count);
        glBindVertexArray(0);
    }
    ~BareGl() {
        for (const Mesh& m : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        glDeleteBuffers(1, &instances_);
        glDeleteVertexArrays(1, &emptyVao_);
        glDeleteProgram(mesh_);
        glDeleteProgram(sky_);
    }
    void draw() {
        const RenderSettings& look = bench().engine.renderer().settings();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(sky_);
        uniform(sky_, "uInverseViewProjection", glm::inverse(viewProjection_));
        uniform(sky_, "uTop", rgb(look.sky.top));
        uniform(sky_, "uHorizon", rgb(look.sky.horizon));
        uniform(sky_, "uBottom", rgb(look.sky.bottom));
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(placed_.size() * sizeof(InstanceData)),
                        placed_.data());
        glUseProgram(mesh_);
        uniform(mesh_, "uViewProjection", viewProjection_);
        uniform(mesh_, "uLightDirection", look.light.direction);
        uniform(mesh_, "uLightColor", rgb(look.light.color) * look.light.intensity);
        uniform(mesh_, "uAmbient", rgb(look.light.ambient));
        glUniform4fv(glGetUniformLocation(mesh_, "uPixelRay"), 1, &rays_.ray[0]);
        glUniform4fv(glGetUniformLocation(mesh_, "uPixelDepth"), 1, &rays_.depth[0]);
        uniform(mesh_, "uFog", glm::vec3(look.fog.start, look.fog.end, look.fog.enabled));
        uniform(mesh_, "uFogColor", rgb(look.fog.color));
        for (const Mesh& m : meshes_) {
            glBindVertexArray(m.vao);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    m.instances);
        }
        glDisable(GL_CULL_FACE);
        glBindVertexArray(0);
    }

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0, instances = 0;
    };
    static glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
    static void uniform(GLuint program, const char* name, const glm::vec3& v) {
        glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
    }
    static void uniform(GLuint program, const char* name, const glm::mat4& m) {
        glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
    }
    static GLuint program(GlFlavour flavour, const ShaderSource& source) {
        GLuint p = glCreateProgram();
        for (auto [stage, body] : {std::pair{GL_VERTEX_SHADER, source.vertex},
                                   std::pair{GL_FRAGMENT_SHADER, source.fragment}}) {
            const char* parts[] = {shaderHeader(flavour), body};
            GLuint shader = glCreateShader(stage);
            glShaderSource(shader, 2, parts, nullptr);
            glCompileShader(shader);
            glAttachShader(p, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(p);
        return p;
    }
    void upload(const MeshData& data, std::uint32_t first, std::uint32_t count) {
        Mesh m;
        m.indexCount = GLsizei(data.indices.size());
        m.instances = GLsizei(count);
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     GLsizeiptr(data.indices.size() * sizeof(std::uint16_t)), data.indices.data(),
                     GL_STATIC_DRAW);
        auto attribute = [](GLuint location, GLint size, GLsizei stride, std::size_t offset,
                            GLuint divisor) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            glVertexAttribDivisor(location, divisor);
        };
        attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position), 0);
        attribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal), 0);
        attribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv), 0);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        const std::size_t base = std::size_t(first) * sizeof(InstanceData);
        for (GLuint row = 0; row < 3; ++row)
            attribute(3 + row, 4, sizeof(InstanceData),
                      base + offsetof(InstanceData, placement) + row * sizeof(glm::vec4), 1);
        attribute(6, 4, sizeof(InstanceData), base + offsetof(InstanceData, color), 1);
        attribute(7, 4, sizeof(InstanceData), base + offsetof(InstanceData, emission), 1);
        attribute(8, 2, sizeof(InstanceData), base + offsetof(InstanceData, tiling), 1);
        meshes_.push_back(m);
    }

    GLuint mesh_ = 0, sky_ = 0, emptyVao_ = 0, instances_ = 0;
    std::vector<Mesh> meshes_;
    std::vector<InstanceData> placed_;
    glm::mat4 viewProjection_{1.0f};
    PixelRays rays_{};
};

// The renderer's frames (its draw and the swap) and the bare program's in turn, at one sample a
// pixel: `bare_gl_ratio` below 1 is a renderer that costs less than drawing the meshes plainly.
void BM_RendererAgainstBareGl(benchmark::State& state) {
    bench().load(false);
    Drawing drawing(state);
    if (!drawing.window) return;
    BareGl bare(drawing.window->flavour());
    double ours = 0, theirs = 0;
    for (int i = 0; i < 5; ++i) {
        drawing.frame();
        bare.draw();
        drawing.window->swap();
    }
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Drawing::renderer().draw(kWidth, kHeight);
        drawing.window->swap();
        glFinish();
        ours += millisecondsSince(start);
        start = Clock::now();
        bare.draw();
        drawing.window->swap();
        glFinish();
        theirs += millisecondsSince(start);
    }
    const double n = double(state.iterations());
    state.counters["renderer_ms"] = ours / n;
    state.counters["bare_gl_ms"] = theirs / n;
    state.counters["bare_gl_ratio"] = ours / theirs;
}
BENCHMARK(BM_RendererAgainstBareGl)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
