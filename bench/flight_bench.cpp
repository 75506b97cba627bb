// A headless frame of "Scifi Gameplay" in flight after a take-off: the flying vehicle of each
// form flown by its own flight model, the flight camera rig chasing it with its clouds, the
// career's rings watching.
#include <benchmark/benchmark.h>

#include <string>

#include "flight/follow_target_camera.h"
#include "flight/helicopter_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "support/allocation_counter.h"
#include "support/shipped_game.h"

namespace {

using namespace sky;

const char* const kForms[] = {"flying_jet0", "flying_aircraft0", "flying_helicopter0"};
const glm::vec3 kStart{-300, 60, -360};

// Career level 1, the bike gone and the flying vehicle of `form` cruising east at 60 m.
struct Flight {
    std::unique_ptr<Engine> game = bench::shippedGame("skyshift-bench-flight");
    Engine& engine = *game;
    GameObject* vehicle = nullptr;

    explicit Flight(const char* form) {
        engine.prefs().setInt("SelectedMode", 2);
        engine.prefs().setInt("selectedLevelNumber", 1);
        engine.scenes().loadNow("Scifi Gameplay");
        for (int i = 0; i < 3; ++i)
            engine.frame(1.0f / 60.0f);
        engine.find("Bikes/Bike0")->setActive(false);
        vehicle = instantiate(TemplateRef{form}, kStart, Transform::fromEuler({0, 90, 0}));
        GameObject* rig = engine.find("JetCam");
        rig->setActive(true);
        rig->getComponent<FollowTargetCamera>()->Target = ObjectRef(vehicle);
        if (auto* heli = vehicle->getComponent<HelicopterController>()) {
            heli->IsOnGround = false;
            heli->setEngineForce(12);
            heli->hMove = {0, 1};
        }
        restart();
    }
    void restart() {
        vehicle->transform().setPosition(kStart);
        vehicle->transform().setEulerAngles({0, 90, 0});
        vehicle->getComponent<Rigidbody>()->setVelocity({30, 0, 0});
    }
    void frame() { engine.frame(1.0f / 60.0f); }
};

void BM_FlightFrame(benchmark::State& state) {
    Flight flight(kForms[state.range(0)]);
    for (int i = 0; i < 60; ++i)
        flight.frame();
    long before = bench::allocationCount();
    for (auto _ : state) {
        flight.frame();
        const glm::vec3 at = flight.vehicle->transform().position();
        if (at.x > 200 || at.y < 20 || at.y > 200) {
            state.PauseTiming();
            flight.restart();
            state.ResumeTiming();
        }
    }
    // Counted before the label, whose text is allocated.
    state.counters["allocations_per_frame"] =
        double(bench::allocationCount() - before) / double(state.iterations());
    state.SetLabel(kForms[state.range(0)]);
}
BENCHMARK(BM_FlightFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
