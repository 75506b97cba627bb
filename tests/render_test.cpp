#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class MeshShapes : public ::testing::TestWithParam<std::string_view> {};

// Every triangle must face the way its normals say, or back-face culling eats the wrong side.
void expectWoundAlongUnitNormals(const MeshData& mesh) {
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint16_t i : mesh.indices)
        ASSERT_LT(i, mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_LE(glm::length(v.position), mesh.boundingRadius + 1e-5f);
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
    }
}

TEST_P(MeshShapes, AreIndexedTrianglesWoundAlongTheirUnitNormals) {
    for (int detail = 0; detail < kDetailLevels; ++detail)
        expectWoundAlongUnitNormals(builtinMesh(meshIndex(GetParam()), detail));
}

INSTANTIATE_TEST_SUITE_P(Builtin, MeshShapes, ::testing::ValuesIn(kMeshNames),
                         [](const auto& info) { return std::string(info.param); });

class ConvexShapes : public ::testing::TestWithParam<std::string_view> {};

// Their normals point away from the inside, so lighting and culling agree about outside.
TEST_P(ConvexShapes, FaceOutward) {
    glm::vec3 inside = GetParam() == "ramp" ? glm::vec3(0, -0.2f, 0.2f) : glm::vec3(0);
    for (int detail = 0; detail < kDetailLevels; ++detail)
        for (const Vertex& v : builtinMesh(meshIndex(GetParam()), detail).vertices)
            EXPECT_GE(glm::dot(v.normal, v.position - inside), -1e-4f) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Builtin, ConvexShapes,
                         ::testing::Values("box", "sphere", "cylinder", "capsule", "cone", "ramp"),
                         [](const auto& info) { return std::string(info.param); });

// The distance from a point on a built-in round shape to the true surface it stands for.
struct TrueSurface {
    std::string_view mesh;
    float (*distance)(glm::vec3);
};
constexpr TrueSurface kTrueSurfaces[] = {
    {"sphere", [](glm::vec3 p) { return std::abs(glm::length(p) - 0.5f); }},
    {"cylinder", [](glm::vec3 p) { return std::abs(glm::length(glm::vec2(p.x, p.z)) - 0.5f); }},
    {"torus", [](glm::vec3 p) {
         const glm::vec2 ring(glm::length(glm::vec2(p.x, p.y)) - 0.4f, p.z);
         return std::abs(glm::length(ring) - 0.1f);
     }}};

// Each level's stated error bounds how far its faces (sampled at their corners, edge middles
// and centres) stray from the round shape, and coarser levels stray further with fewer faces.
TEST(MeshDetail, CoarserLevelsStrayFurtherFromTheShapeButNoFurtherThanTheySay) {
    for (const TrueSurface& shape : kTrueSurfaces) {
        float lastError = -1;
        std::size_t lastTriangles = SIZE_MAX;
        for (int detail = 0; detail < kDetailLevels; ++detail) {
            const MeshData& mesh = builtinMesh(meshIndex(shape.mesh), detail);
            float worst = 0;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
                const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
                const glm::vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
                // Flat caps (the cylinder's ends) are true surface wherever they lie.
                if (shape.mesh == "cylinder" && std::abs(a.y) == 1 && a.y == b.y && b.y == c.y)
                    continue;
                for (glm::vec3 p : {a, (a + b) * 0.5f, (b + c) * 0.5f, (a + b + c) / 3.0f})
                    worst = std::max(worst, shape.distance(p));
            }
            EXPECT_LE(worst, mesh.surfaceError * 1.01f + 1e-5f) << shape.mesh << " " << detail;
            EXPECT_GT(mesh.surfaceError, lastError) << shape.mesh << " " << detail;
            EXPECT_LT(mesh.indices.size(), lastTriangles) << shape.mesh << " " << detail;
            lastError = mesh.surfaceError;
            lastTriangles = mesh.indices.size();
        }
    }
    EXPECT_EQ(builtinMesh(meshIndex("box"), 2).indices.size(),
              builtinMesh(meshIndex("box")).indices.size());
}

TEST(RenderSettings, SceneSettingsGiveFogLightAndSkyAndNameWhatTheyCannotUse) {
    std::string problems;
    RenderSettings s = readRenderSettings(nlohmann::json::parse(R"({
        "fog": { "start": 60, "end": 900, "color": "#102040" },
        "light": { "direction": [0, -2, 0], "intensity": "bright" },
        "sky": { "top": [0.1, 0.2, 0.3] } })"),
                                          problems);
    EXPECT_TRUE(s.fog.enabled);
    EXPECT_FLOAT_EQ(s.fog.start, 60);
    EXPECT_FLOAT_EQ(s.fog.end, 900);
    EXPECT_NEAR(s.fog.color.b, 64 / 255.0f, 1e-6f);
    EXPECT_EQ(s.light.direction, glm::vec3(0, -1, 0));
    EXPECT_FLOAT_EQ(s.light.intensity, LightSettings{}.intensity);
    EXPECT_FLOAT_EQ(s.sky.top.g, 0.2f);
    EXPECT_EQ(problems, "light.intensity: expected a number");

    std::string none;
    EXPECT_FALSE(readRenderSettings(nlohmann::json::object(), none).fog.enabled);
    readRenderSettings(nlohmann::json::parse(R"({ "fog": 3 })"), none);
    EXPECT_EQ(none, "fog: expected an object");
}

TEST(RenderSettings, FollowTheSceneThatIsRunning) {
    TestGame game;
    game.loadJson(R"({ "settings": { "fog": { "start": 5, "end": 50 } }, "objects": [] })");
    EXPECT_TRUE(game.engine().renderer().settings().fog.enabled);
    EXPECT_FLOAT_EQ(game.engine().renderer().settings().fog.end, 50);
    // A broken setting is the file's error; the running scene keeps its own.
    try {
        game.loadJson(R"({ "settings": { "fog": { "end": "far" } }, "objects": [] })", "Second");
        ADD_FAILURE() << "a scene with a broken setting loaded";
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "Second: settings: fog.end: expected a number");
    }
    EXPECT_FLOAT_EQ(game.engine().renderer().settings().fog.end, 50);
}

TEST(CameraView, LooksAlongItsForwardAxisWithXRightAndYUp) {
    TestGame game;
    game.loadJson(R"({ "objects": [ { "name": "Eye", "position": [0, 0, -10],
        "components": [ { "type": "Camera" } ] } ] })");
    Camera& camera = game.component<Camera>("Eye");
    glm::vec3 ahead = camera.worldToViewportPoint({0, 0, 0}, 16 / 9.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    EXPECT_GT(camera.worldToViewportPoint({1, 0, 0}, 1).x, 0.5f);
    EXPECT_GT(camera.worldToViewportPoint({0, 1, 0}, 1).y, 0.5f);

    camera.gameObject().transform().setLocalEulerAngles({0, 90, 0});  // now facing +X
    EXPECT_NEAR(camera.worldToViewportPoint({10, 0, -10}, 1).x, 0.5f, 1e-5f);

    camera.orthographic = true;
    camera.orthographicSize = 2;
    camera.gameObject().transform().setLocalEulerAngles({0, 0, 0});
    EXPECT_NEAR(camera.worldToViewportPoint({0, 2, 5}, 1).y, 1.0f, 1e-5f);
    EXPECT_NEAR(camera.worldToViewportPoint({0, 2, 50}, 1).y, 1.0f, 1e-5f);
}

// A scene of `count` objects spread over the eight meshes and a few colours, in front of a camera.
std::string crowd(int count, float spacing = 1.5f) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Eye"},
                       {"position", {0, 20, -60}},
                       {"rotation", {15, 0, 0}},
                       {"components", {{{"type", "Camera"}, {"farClipPlane", 1000}}}}});
    for (int i = 0; i < count; ++i) {
        float x = float(i % 50 - 25) * spacing, z = float(i / 50) * spacing;
        std::string name = "O";
        name += std::to_string(i);
        objects.push_back({{"name", name},
                           {"position", {x, 0, z}},
                           {"components",
                            {{{"type", "MeshRenderer"},
                              {"mesh", kMeshNames[std::size_t(i) % kMeshNames.size()]},
                              {"color", {float(i % 5) / 5, 0.5, 1}},
                              {"emission", {0, float(i % 3) / 3, 0}}}}}});
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

TEST(Batching, ObjectsSharingAMeshAndTextureShareOneBatchWhateverTheirColours) {
    TestGame game;
    game.loadJson(crowd(2000));
    Renderer& renderer = game.engine().renderer();
    renderer.detailTolerance = 0;  // one level of detail, so that only colours differ
    renderer.resetStats();
    renderer.prepare(game.component<Camera>("Eye"), 16 / 9.0f, 720);
    ASSERT_EQ(renderer.batches().size(), kMeshNames.size());
    EXPECT_EQ(renderer.instances().size(), 2000u);
    for (const Batch& b : renderer.batches())
        EXPECT_EQ(b.count, 250u);

    // A texture and a see-through colour each split off a batch of their own.
    game.component<MeshRenderer>("O0").setTexture("grid");
    game.component<MeshRenderer>("O8").color.a = 0.5f;
    renderer.prepare(game.component<Camera>("Eye"), 16 / 9.0f, 720);
    EXPECT_EQ(renderer.batches().size(), kMeshNames.size() + 2);
    EXPECT_TRUE(renderer.batches().back().transparent);
}

// A camera that clears to the sky or a colour covers every camera drawn before it, so those
// are not drawn at all; one that only clears depth draws over the one before it.
TEST(DrawingOrder, OnlyCamerasFromTheLastFullClearOnAreDrawn) {
    TestGame game;
    game.loadJson(R"({"objects": [
        {"name": "Under", "components": [{"type": "Camera", "depth": 0}]},
        {"name": "Over", "components": [{"type": "Camera", "depth": 1, "clearFlags": "color"}]},
        {"name": "Overlay", "components": [{"type": "Camera", "depth": 2, "clearFlags": "depth"}]}
    ]})");
    Renderer& renderer = game.engine().renderer();
    auto names = [&] {
        std::vector<std::string> seen;
        for (const Camera* camera : renderer.seenCameras())
            seen.push_back(camera->gameObject().name());
        return seen;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Over", "Overlay"}));
    game.find("Over").setActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Under", "Overlay"}));
    game.find("Under").setActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Overlay"})) << "nothing to cover it";
}

TEST(Batching, HiddenRemovedAndUnseenObjectsAreLeftOut) {
    TestGame game;
    game.loadJson(crowd(100));
    Renderer& renderer = game.engine().renderer();
    Camera& camera = game.component<Camera>("Eye");
    auto drawn = [&] {
        renderer.prepare(camera, 16 / 9.0f, 720);
        return renderer.instances().size();
    };
    EXPECT_EQ(drawn(), 100u);
    game.find("O1").setActive(false);
    game.component<MeshRenderer>("O2").setEnabled(false);
    game.engine().destroy(game.find("O3"));
    game.frames(1);
    EXPECT_EQ(drawn(), 97u);
    game.find("O4").transform().setPosition({0, 0, -100});  // behind the camera
    game.find("O5").transform().setPosition({0, 0, 2000});  // beyond the far clip plane
    renderer.resetStats();
    EXPECT_EQ(drawn(), 95u);
    EXPECT_EQ(renderer.stats().culled, 2);
    game.component<MeshRenderer>("O6").setMesh("teapot");
    EXPECT_EQ(drawn(), 94u);
    EXPECT_TRUE(game.logged(
        "warning: MeshRenderer on O6: no mesh named \"teapot\" (box, sphere, cylinder, capsule, "
        "cone, torus, ramp, plane); it draws nothing"));
}

// A sphere 0.5 across seen from d metres at 720 lines: a pixel covers d * 0.0016 m, so the
// finest level (0.012 m off its shape) is needed up close, the middle one (0.049 m) does from
// about 31 m, the coarsest (0.13 m) from about 84 m, and a sphere fifty times larger takes the
// finest again.
TEST(Batching, RoundMeshesTakeTheCoarsestDetailWhoseOutlineStaysWithinAPixel) {
    TestGame game;
    game.loadJson(R"({ "objects": [
        { "name": "Eye", "components": [ { "type": "Camera", "farClipPlane": 1000 } ] },
        { "name": "Near", "position": [0, 0, 5], "components": [ { "type": "MeshRenderer", "mesh": "sphere" } ] },
        { "name": "Middle", "position": [0, 0, 50], "components": [ { "type": "MeshRenderer", "mesh": "sphere" } ] },
        { "name": "Far", "position": [0, 0, 300], "components": [ { "type": "MeshRenderer", "mesh": "sphere" } ] },
        { "name": "Big", "position": [0, 0, 300], "scale": [50, 50, 50],
          "components": [ { "type": "MeshRenderer", "mesh": "sphere" } ] },
        { "name": "Box", "position": [0, 0, 300], "components": [ { "type": "MeshRenderer", "mesh": "box" } ] } ] })");
    Renderer& renderer = game.engine().renderer();
    auto detailOf = [&](float lines) {
        renderer.prepare(game.component<Camera>("Eye"), 1, lines);
        std::map<std::pair<float, float>, int> spheres;  // by scale and distance
        for (const Batch& b : renderer.batches())
            for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
                const glm::vec4* rows = renderer.instances()[i].placement;
                if (b.mesh == meshIndex("sphere"))
                    spheres[{rows[0].x, rows[2].w}] = b.detail;
                else
                    EXPECT_EQ(b.detail, 0) << "a box has one level of detail";
            }
        return std::vector<int>{spheres[{1, 5}], spheres[{1, 50}], spheres[{1, 300}],
                                spheres[{50, 300}]};
    };
    EXPECT_EQ(detailOf(720), (std::vector<int>{0, 1, 2, 0}));
    // Four times the lines make every outline four times as large on screen.
    EXPECT_EQ(detailOf(2880), (std::vector<int>{0, 0, 1, 0}));
    renderer.detailTolerance = 0;
    EXPECT_EQ(detailOf(720), (std::vector<int>{0, 0, 0, 0}));
    renderer.resetStats();
    renderer.detailTolerance = 1;
    detailOf(720);
    int triangles = 0;
    for (const char* mesh : {"sphere", "sphere", "sphere", "sphere", "box"})
        triangles += int(builtinMesh(meshIndex(mesh)).indices.size() / 3);
    EXPECT_LT(renderer.stats().triangles, triangles);
}

TEST(Batching, OpaqueObjectsDrawNearestFirstAndSeeThroughOnesFarthestFirst) {
    TestGame game;
    game.loadJson(R"({ "objects": [
        { "name": "Eye", "components": [ { "type": "Camera" } ] },
        { "name": "Far", "position": [0, 0, 30], "components": [ { "type": "MeshRenderer" } ] },
        { "name": "Near", "position": [0, 0, 10], "components": [ { "type": "MeshRenderer" } ] },
        { "name": "GlassNear", "position": [1, 0, 10],
          "components": [ { "type": "MeshRenderer", "color": [1, 1, 1, 0.5] } ] },
        { "name": "GlassFar", "position": [1, 0, 30],
          "components": [ { "type": "MeshRenderer", "color": [1, 1, 1, 0.5] } ] } ] })");
    Renderer& renderer = game.engine().renderer();
    renderer.prepare(game.component<Camera>("Eye"), 1, 720);
    std::vector<float> depths;
    for (const InstanceData& i : renderer.instances())
        depths.push_back(i.placement[2].w);
    EXPECT_EQ(depths, (std::vector<float>{10, 30, 30, 10}));
}

TEST(Quality, LowerLevelsSmoothFewerEdgesAndDrawNotAsFar) {
    TestGame game;
    game.loadJson(R"({ "objects": [
        { "name": "Eye", "components": [ { "type": "Camera", "farClipPlane": 100 } ] },
        { "name": "Near", "position": [0, 0, 40], "components": [ { "type": "MeshRenderer" } ] },
        { "name": "Mid", "position": [0, 0, 70], "components": [ { "type": "MeshRenderer" } ] },
        { "name": "Far", "position": [0, 0, 95], "components": [ { "type": "MeshRenderer" } ] } ] })");
    Renderer& renderer = game.engine().renderer();
    struct Level {
        int level;
        std::size_t drawn;
        int samples;
        float scaleAt720, scaleAt1080, scaleAt2160;
    };
    // The lowest level draws every line of a phone's screen, and 1080 of a taller one.
    const Level levels[] = {{2, 3, 4, 1, 1, 1},
                            {1, 2, 2, 1, 1, 1},
                            {0, 1, 1, 1, 1, 0.5f},
                            {7, 3, 4, 1, 1, 1}};  // out of range is clamped
    for (const Level& l : levels) {
        renderer.setQualityLevel(l.level);
        renderer.prepare(game.component<Camera>("Eye"), 1, 720);
        EXPECT_EQ(renderer.instances().size(), l.drawn) << l.level;
        EXPECT_EQ(renderer.samples(), l.samples) << l.level;
        EXPECT_FLOAT_EQ(renderer.renderScale(720), l.scaleAt720) << l.level;
        EXPECT_FLOAT_EQ(renderer.renderScale(1080), l.scaleAt1080) << l.level;
        EXPECT_FLOAT_EQ(renderer.renderScale(2160), l.scaleAt2160) << l.level;
    }
    EXPECT_EQ(renderer.qualityLevel(), 2);
}

TEST(Particles, AHandedOverArrayReplacesTheParticlesWithoutReallocating) {
    TestGame game;
    game.loadJson(R"({ "objects": [ { "name": "Clouds",
        "components": [ { "type": "ParticleSystem", "emissionRate": 0 } ] } ] })");
    auto& system = game.component<ParticleSystem>("Clouds");
    std::vector<Particle> clouds(50);
    for (std::size_t i = 0; i < clouds.size(); ++i)
        clouds[i].position = {float(i), 0, 0};
    system.setParticles(clouds);
    const Particle* storage = system.particles().data();
    clouds[7].position = {0, 7, 0};
    system.setParticles(clouds);
    game.frames(3);
    ASSERT_EQ(system.particles().size(), 50u);
    EXPECT_EQ(system.particles().data(), storage);
    EXPECT_EQ(system.particles()[7].position, glm::vec3(0, 7, 0));
    EXPECT_EQ(system.particles()[8].position, glm::vec3(8, 0, 0));  // handed-over ones stay put
}

TEST(Particles, TheEmitterKeepsToItsRateLimitAndLifetime) {
    TestGame game;
    game.loadJson(R"({ "objects": [ { "name": "Sparks", "position": [0, 5, 0],
        "components": [ { "type": "ParticleSystem", "emissionRate": 60, "lifetime": 0.5,
                          "maxParticles": 1000, "startColor": [1, 1, 1, 1],
                          "endColor": [1, 1, 1, 0] } ] } ] })");
    auto& sparks = game.component<ParticleSystem>("Sparks");
    game.seconds(0.25);
    EXPECT_NEAR(double(sparks.particles().size()), 15, 1);
    game.seconds(1);
    EXPECT_NEAR(double(sparks.particles().size()), 30, 2);  // half a second of them lives
    EXPECT_LT(sparks.particles().front().color.a, 0.2f);    // the oldest has nearly faded
    EXPECT_GT(glm::length(sparks.particles().front().position - glm::vec3(0, 5, 0)), 0.5f);
    sparks.maxParticles = 5;
    sparks.clear();
    game.seconds(0.25);
    EXPECT_EQ(sparks.particles().size(), 5u);
    sparks.stop();
    game.seconds(1);
    EXPECT_TRUE(sparks.particles().empty());
}

TEST(Particles, SpawningIsCappedPerFrameWhateverTheRateSetFromCode) {
    TestGame game;
    game.loadJson(R"({ "objects": [ { "name": "Sparks",
        "components": [ { "type": "ParticleSystem", "emissionRate": 10, "maxParticles": 50,
                          "lifetime": 0.001 } ] } ] })");
    auto& sparks = game.component<ParticleSystem>("Sparks");
    // So high that rate × frame time leaves the range of an integer.
    sparks.emissionRate = 1e30f;
    for (int frame = 0; frame < 3; ++frame) {
        game.frames(1);
        EXPECT_EQ(sparks.particles().size(), 50u);  // each frame's particles die the next
    }
    sparks.maxParticles = ParticleSystem::kMaxParticles * 10;
    sparks.stop();
    sparks.emit(std::numeric_limits<int>::max());
    EXPECT_EQ(sparks.particles().size(), std::size_t(ParticleSystem::kMaxParticles) + 50u);
}

// Drawing needs a GL context: SDL's offscreen driver gives one without a display.
class Drawing : public ::testing::Test {
protected:
    // False (with the reason kept for the skip message) where no context can be made.
    bool open(bool preferEs = false, int width = kWidth, int height = kHeight) {
        window = Window::openHidden(width, height, error, preferEs);
        return window != nullptr;
    }
    void TearDown() override {
        if (game.engine().renderer().drawing()) game.engine().renderer().stopDrawing();
    }
    Bitmap draw() {
        Renderer& renderer = game.engine().renderer();
        if (!renderer.drawing()) {
            EXPECT_TRUE(renderer.startDrawing(window->flavour(), error)) << error;
        }
        int w = 0, h = 0;
        window->drawableSize(w, h);
        renderer.draw(w, h);
        return renderer.capture();
    }
    // The pixel where a world point appears through the scene's main camera.
    const std::uint8_t* pixelAt(const Bitmap& image, const glm::vec3& world) {
        glm::vec3 p = game.component<Camera>("MainCamera")
                          .worldToViewportPoint(world, float(image.width) / float(image.height));
        int x = int(p.x * float(image.width)), y = int((1 - p.y) * float(image.height));
        EXPECT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height) << x << "," << y;
        return image.pixel(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
    }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    TestGame game;
    std::unique_ptr<Window> window;
    std::string error;
};

constexpr const char* kNoContext = "no GL context can be made here, nothing drawn: ";

TEST_F(Drawing, TheDemoShowsANightSkyAGreenArrowAndAnOrangeCheckpoint) {
    if (!open()) GTEST_SKIP() << kNoContext << error;
    game.loadFixture("render_demo.json");
    game.frames(30);
    Bitmap image = draw();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            const std::uint8_t* p = image.pixel(x, y);
            colours.insert(std::uint32_t(p[0] >> 3) << 10 | std::uint32_t(p[1] >> 3) << 5 |
                           (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 50u) << "the frame is nearly blank";

    // The sky above the street is dark blue to violet: blue leads, nothing is bright.
    const std::uint8_t* sky = image.pixel(image.width / 2, 3);
    EXPECT_GT(sky[2], sky[1]);
    EXPECT_GT(sky[2], 10);
    EXPECT_LT(sky[0] + sky[1] + sky[2], 300);

    const std::uint8_t* arrow = pixelAt(image, game.find("Arrow/Head").transform().position());
    EXPECT_GT(arrow[1], arrow[0] + 40);
    EXPECT_GT(arrow[1], arrow[2] + 40);

    // The ring's tube, left of its centre.
    GameObject& ring = game.find("Checkpoint");
    glm::vec3 tube = ring.transform().transformPoint({-0.4f, 0, 0});
    const std::uint8_t* orange = pixelAt(image, tube);
    EXPECT_GT(orange[0], 180);
    EXPECT_GT(orange[0], orange[1] + 40);
    EXPECT_GT(orange[1], orange[2] + 20);
}

TEST_F(Drawing, FogTurnsFarObjectsIntoTheFogColour) {
    if (!open()) GTEST_SKIP() << kNoContext << error;
    game.loadJson(R"({ "settings": { "fog": { "start": 10, "end": 60, "color": [0, 0, 1] } },
      "objects": [
        { "name": "MainCamera", "components": [ { "type": "Camera", "clearFlags": "color",
            "backgroundColor": [0, 0, 0] } ] },
        { "name": "Near", "position": [-3, 0, 8], "components": [
            { "type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 0, 0] } ] },
        { "name": "Far", "position": [3, 0, 80], "scale": [10, 10, 10], "components": [
            { "type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 0, 0] } ] } ] })");
    Bitmap image = draw();
    const std::uint8_t* nearPixel = pixelAt(image, {-3, 0, 8});
    const std::uint8_t* farPixel = pixelAt(image, {3, 0, 75});
    EXPECT_GT(nearPixel[0], 240);
    EXPECT_LT(nearPixel[2], 15);
    EXPECT_LT(farPixel[0], 15);
    EXPECT_GT(farPixel[2], 240);
    EXPECT_LT(image.pixel(2, 2)[2], 15);  // the plain background is not fogged
}

// A wall facing the camera straight on, with fog from the eye to 100 m: each point's share of
// fog is its distance from the eye, nearest in the middle and further towards the corners, in a
// perspective or an orthographic view, drawn straight into the window, offscreen or scaled.
struct FogView {
    const char* name;
    bool orthographic;
    int quality;
    int width, height;
};

void PrintTo(const FogView& view, std::ostream* out) {
    *out << view.name;
}

class FogAcrossTheView : public Drawing, public ::testing::WithParamInterface<FogView> {};

TEST_P(FogAcrossTheView, FollowsEachPointsDistanceFromTheEye) {
    const FogView& view = GetParam();
    if (!open(false, view.width, view.height)) GTEST_SKIP() << kNoContext << error;
    constexpr float kWall = 30;
    nlohmann::json scene = nlohmann::json::parse(R"({
      "settings": { "fog": { "start": 0, "end": 100, "color": [0, 0, 1] } },
      "objects": [
        { "name": "MainCamera", "components": [ { "type": "Camera", "fieldOfView": 90,
            "orthographicSize": 25, "clearFlags": "color", "backgroundColor": [0, 0, 0] } ] },
        { "name": "Wall", "position": [0, 0, 30.5], "scale": [400, 400, 1], "components": [
            { "type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 0, 0] } ] } ] })");
    scene["objects"][0]["components"][0]["orthographic"] = view.orthographic;
    game.loadJson(scene.dump());
    game.engine().renderer().setQualityLevel(view.quality);
    const Bitmap image = draw();
    const Camera& camera = game.component<Camera>("MainCamera");
    const float halfHeight = camera.halfHeightAt(view.orthographic ? 1.0f : kWall);
    const float aspect = float(image.width) / float(image.height);
    float nearest = 1e9f, furthest = 0;
    for (float u : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f})
        for (float v : {0.05f, 0.25f, 0.5f, 0.9f}) {
            const int x = int(u * float(image.width)), y = int(v * float(image.height));
            const float ndcX = 2 * (float(x) + 0.5f) / float(image.width) - 1;
            const float ndcY = 1 - 2 * (float(y) + 0.5f) / float(image.height);
            const float distance =
                glm::length(glm::vec3(ndcX * halfHeight * aspect, ndcY * halfHeight, kWall));
            nearest = std::min(nearest, distance);
            furthest = std::max(furthest, distance);
            const float fog = distance / 100;
            const std::uint8_t* p = image.pixel(x, y);
            EXPECT_NEAR(p[0], 255 * (1 - fog), 2.5f) << x << "," << y;
            EXPECT_NEAR(p[2], 255 * fog, 2.5f) << x << "," << y;
        }
    EXPECT_GT(furthest, nearest * 1.3f) << "the corners lie not much further than the middle";
}

INSTANTIATE_TEST_SUITE_P(
    Views, FogAcrossTheView,
    ::testing::Values(FogView{"PerspectiveStraightIntoTheWindow", false, 0, 320, 180},
                      FogView{"PerspectiveOffscreen", false, 2, 320, 180},
                      FogView{"PerspectiveScaledUp", false, 0, 640, 1200},
                      FogView{"OrthographicStraightIntoTheWindow", true, 0, 320, 180},
                      FogView{"OrthographicOffscreen", true, 2, 320, 180}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped city at a phone's size, its canvases hidden: with the scene's fog range each pixel
// takes the fog colour by the distance of what it shows, found by a ray into the city's
// colliders, against the same frame drawn without fog; straight into the window at the lowest
// level, offscreen with smoothed edges at the highest.
class ShippedFog : public Drawing, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedFog, FollowsTheDistanceOfWhatEachPixelShows) {
    if (!open(false, 2340, 1080)) GTEST_SKIP() << kNoContext << error;
    Engine& engine = game.engine();
    engine.scenes().loadNow("Scifi Gameplay");
    game.frames(2);
    Scene& scene = engine.activeScene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        if (scene.root(i)->getComponent<Canvas>()) scene.root(i)->setActive(false);
    Renderer& renderer = engine.renderer();
    renderer.setQualityLevel(GetParam());
    FogSettings& fog = renderer.settings().fog;
    ASSERT_TRUE(fog.enabled);
    fog.color = {1, 0, 1, 1};  // the scene's range, in a colour that stands out from the night
    const Bitmap fogged = draw();
    fog.enabled = false;
    const Bitmap clear = draw();
    ASSERT_FALSE(renderer.seenCameras().empty());
    const Camera& camera = *renderer.seenCameras().front();
    const float aspect = float(fogged.width) / float(fogged.height);
    const glm::mat4 toWorld = glm::inverse(camera.projectionMatrix(aspect) * camera.viewMatrix());
    const glm::vec3 eye = camera.transform().position();
    int sampled = 0, matching = 0, fadedClearly = 0;
    for (int y = 8; y < fogged.height; y += 18)
        for (int x = 8; x < fogged.width; x += 18) {
            const glm::vec2 ndc(2 * (float(x) + 0.5f) / float(fogged.width) - 1,
                                1 - 2 * (float(y) + 0.5f) / float(fogged.height));
            const glm::vec4 far = toWorld * glm::vec4(ndc, 1, 1);
            const auto hit =
                engine.physics().raycast(eye, glm::normalize(glm::vec3(far) / far.w - eye), 2000);
            if (!hit || hit->distance < fog.start + 40 || hit->distance > fog.end - 40) continue;
            const float amount = (hit->distance - fog.start) / (fog.end - fog.start);
            const std::uint8_t *f = fogged.pixel(x, y), *c = clear.pixel(x, y);
            const float colour[3] = {fog.color.r, fog.color.g, fog.color.b};
            bool same = true;
            for (int k = 0; k < 3; ++k)
                same =
                    same && std::abs(float(f[k]) - (c[k] + amount * (255 * colour[k] - c[k]))) <= 8;
            ++sampled;
            matching += same;
            fadedClearly += std::abs(int(f[0]) - int(c[0])) + std::abs(int(f[2]) - int(c[2])) > 20;
        }
    ASSERT_GT(sampled, 100) << "too few pixels show the city inside the fog's range";
    EXPECT_GT(fadedClearly, sampled / 2) << "the fog hardly shows";
    // Pixels on an object's edge may show its neighbour, and a collider is not always its mesh.
    EXPECT_GE(matching, sampled * 9 / 10) << matching << " of " << sampled;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedFog, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param ? "High" : "Low"; });

// The phones' GL takes the same shader bodies under its own version line.
TEST_F(Drawing, OpenGlEsDrawsTheSameScene) {
    if (!open(true)) GTEST_SKIP() << kNoContext << error;
    if (window->flavour() != GlFlavour::Es30) GTEST_SKIP() << "no OpenGL ES context here";
    game.loadFixture("render_demo.json");
    Bitmap image = draw();
    const std::uint8_t* arrow = pixelAt(image, game.find("Arrow/Head").transform().position());
    EXPECT_GT(arrow[1], arrow[0] + 40);
    const std::uint8_t* sky = image.pixel(image.width / 2, 3);
    EXPECT_GT(sky[2], sky[1]);
    // The UI pass's shader too: the HUD's nitro bar, filled on its left.
    const ScreenRect bar = *game.engine().ui().screenRectOf(game.find("Hud/Panel/Nitro"));
    const std::uint8_t* full = image.pixel(int(bar.x + bar.width * 0.25f), int(bar.centre().y));
    EXPECT_GT(full[0], 200);
    EXPECT_LT(full[2], 90);
}

// The game's own screenshot of the demo: the night sky, the checkpoint and the HUD panel with
// its title and half-filled bar where the scene puts them.
TEST_F(Drawing, TheDemosScreenshotShowsTheSceneUnderItsHud) {
    if (!open()) GTEST_SKIP() << kNoContext << error;
    const std::string shot = game.dataDir() + "/demo.png";
    const std::string command = std::string(SKYSHIFT_EXECUTABLE) + " --headless --data-dir " +
                                game.dataDir() + " --scene " + fixturePath("render_demo.json") +
                                " --seconds 2 --screenshot " + shot + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string problem;
    Bitmap image = loadBitmap(shot, problem);
    ASSERT_EQ(image.width, 1280) << problem;
    ASSERT_EQ(image.height, 720);
    game.loadFixture("render_demo.json");
    game.seconds(2);

    const std::uint8_t* sky = image.pixel(image.width / 2, 3);
    EXPECT_GT(sky[2], sky[1]);
    EXPECT_LT(sky[0] + sky[1] + sky[2], 300);
    glm::vec3 tube = game.find("Checkpoint").transform().transformPoint({-0.4f, 0, 0});
    const std::uint8_t* orange = pixelAt(image, tube);
    EXPECT_GT(orange[0], 180);
    EXPECT_GT(orange[0], orange[1] + 40);

    UiSystem& ui = game.engine().ui();
    const ScreenRect panel = *ui.screenRectOf(game.find("Hud/Panel"));
    const std::uint8_t* back = image.pixel(int(panel.x + panel.width - 12), int(panel.y + 90));
    EXPECT_LT(back[0] + back[1] + back[2], 200) << "the panel is dark";
    EXPECT_GE(back[2], back[0]);
    const ScreenRect bar = *ui.screenRectOf(game.find("Hud/Panel/Nitro"));
    const std::uint8_t* full = image.pixel(int(bar.x + bar.width * 0.25f), int(bar.centre().y));
    const std::uint8_t* empty = image.pixel(int(bar.x + bar.width * 0.75f), int(bar.centre().y));
    EXPECT_GT(full[0], 200);
    EXPECT_GT(full[1], 120);
    EXPECT_LT(full[2], 90);
    EXPECT_LT(empty[0], 60);
    EXPECT_GT(empty[2], empty[0]);
    const ScreenRect title = *ui.screenRectOf(game.find("Hud/Panel/Title"));
    int lit = 0;
    for (int y = int(title.y); y < int(title.y + title.height); ++y)
        for (int x = int(title.x); x < int(title.x + title.width); ++x)
            lit += image.pixel(x, y)[1] > 180 && image.pixel(x, y)[2] > 180;
    const float share = float(lit) / (title.width * title.height);
    EXPECT_GT(share, 0.05f) << "no title text";
    EXPECT_LT(share, 0.7f);
}

// A crowd of round and flat meshes from a few metres to sixty away, drawn at the levels of
// detail their distance allows and all at the finest: the same picture but for the odd pixel
// along an outline (a tolerance of three pixels already changes three times as many).
TEST_F(Drawing, CoarserDetailDrawsTheSamePicture) {
    if (!open()) GTEST_SKIP() << kNoContext << error;
    game.loadJson(crowd(600, 1.2f));
    game.find("Eye").transform().setPosition({0, 2, -4});  // the nearest a few metres away
    Renderer& renderer = game.engine().renderer();
    renderer.setQualityLevel(0);
    const Bitmap coarse = draw();
    const int coarseTriangles = renderer.stats().triangles;
    renderer.detailTolerance = 0;
    const Bitmap fine = draw();
    EXPECT_LT(coarseTriangles, renderer.stats().triangles / 2);
    int lit = 0, differ = 0;
    for (int y = 0; y < fine.height; ++y)
        for (int x = 0; x < fine.width; ++x) {
            const std::uint8_t *a = fine.pixel(x, y), *b = coarse.pixel(x, y);
            lit += a[0] + a[1] + a[2] > 150;
            differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
        }
    EXPECT_GT(lit, fine.width * fine.height / 10) << "the crowd is not in view";
    EXPECT_LT(differ, fine.width * fine.height / 100);
}

// A white diamond on black: the medium and high levels smooth its edges with several samples a
// pixel; the lowest draws every line of the window with hard edges, and otherwise the same
// picture.
TEST_F(Drawing, HigherLevelsSmoothEdgesAndTheLowestDrawsTheSamePictureWithHardOnes) {
    if (!open()) GTEST_SKIP() << kNoContext << error;
    game.loadJson(R"({ "objects": [
        { "name": "MainCamera", "components": [ { "type": "Camera", "clearFlags": "color",
            "backgroundColor": [0, 0, 0] } ] },
        { "name": "Diamond", "position": [0, 0, 10], "rotation": [0, 0, 37], "scale": [4, 4, 1],
          "components": [ { "type": "MeshRenderer", "color": [0, 0, 0], "emission": [1, 1, 1] } ] } ] })");
    Renderer& renderer = game.engine().renderer();
    auto grey = [](const Bitmap& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += image.pixel(x, y)[0] > 25 && image.pixel(x, y)[0] < 230;
        return n;
    };
    renderer.setQualityLevel(0);
    const Bitmap low = draw();
    renderer.setQualityLevel(2);
    const Bitmap high = draw();
    EXPECT_EQ(grey(low), 0) << "drawn at a lower resolution, or smoothed";
    EXPECT_GT(grey(high), 100) << "the edges are not smoothed";
    int white = 0, differ = 0;
    for (int y = 0; y < low.height; ++y)
        for (int x = 0; x < low.width; ++x) {
            white += low.pixel(x, y)[0] > 230;
            differ += std::abs(low.pixel(x, y)[0] - high.pixel(x, y)[0]) > 128;
        }
    EXPECT_GT(white, low.width * low.height / 20);
    EXPECT_LT(differ, grey(high) / 2) << "only edge pixels may differ, and by less than half";
    renderer.setQualityLevel(1);
    EXPECT_GT(grey(draw()), 100);
}

}  // namespace
}  // namespace sky::test
