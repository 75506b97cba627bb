// A gameplay-sized world (400 static colliders, 20 dynamic bodies, 60 triggers) stepped through
// the engine's physics layer, and the same world in bare Bullet, in the same run. The bodies
// ride a ring through 60 trigger gates on a tiled floor, steered each step by a force.

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"

namespace {

using nlohmann::json;

// With 5 m tiles the floor spans 100 m, from -50 to 50 on both axes, so the ring of radius 20 lies
// well inside it.
constexpr int kTiles = 20;  // 20 x 20 static floor tiles
constexpr float kTileSize = 5.0f;
constexpr int kBodies = 20;
constexpr int kTriggers = 60;
constexpr float kRing = 20.0f;
// A lap is 2π · 20 ≈ 126 m, so a body takes about 12.6 s, or some 630 steps of kStep, to come
// round.
constexpr float kSpeed = 10.0f;
constexpr float kStep = 0.02f;
// Two seconds of simulated time: enough for the bodies to settle on the floor and cover about 20 m
// before timing starts.
constexpr int kWarmUpSteps = 100;

glm::vec3 ringPoint(float angle, float y) {
    return {kRing * std::cos(angle), y, kRing * std::sin(angle)};
}

// Centres the grid on the origin: index 0 gives 0 - 50 + 2.5 = -47.5 and index 19 gives 47.5. A
// centre at -0.5 with tiles 1 m high puts the floor's top at y = 0.
glm::vec3 tilePosition(int i, int j) {
    float half = kTiles * kTileSize / 2;
    return {i * kTileSize - half + kTileSize / 2, -0.5f, j * kTileSize - half + kTileSize / 2};
}

// Bodies stand 18° apart and gates 6° apart, so body i starts in the middle of gate 3i and every
// run begins with the same overlaps.
float bodyAngle(int i) {
    return 2 * float(M_PI) * i / kBodies;
}
float triggerAngle(int i) {
    return 2 * float(M_PI) * i / kTriggers;
}
// The derivative of ringPoint by angle, rescaled from the radius to kSpeed, so it points the way
// the angle grows.
glm::vec3 tangent(float angle) {
    return {-std::sin(angle) * kSpeed, 0, std::cos(angle) * kSpeed};
}

// The push that keeps a body riding the ring at speed: steer toward the ring's tangent, with
// a pull back onto the ring, settling within a tenth of a second.
glm::vec3 pushAlongRing(const glm::vec3& position, const glm::vec3& velocity, float mass) {
    float angle = std::atan2(position.z, position.x);
    float r = glm::length(glm::vec2(position.x, position.z));
    glm::vec3 outward(std::cos(angle), 0, std::sin(angle));
    // A body at (22, 0, 0) has angle 0 and r = 22, so the pull is -2 along x and the wanted
    // velocity is (-2, 0, 10). If it already moves at (0, 0, 10), the change is (-2, 0, 0) and the
    // force on a mass of 1 is (-20, 0, 0).
    glm::vec3 wanted = tangent(angle) + outward * (kRing - r);
    // The vertical speed is left out, so height is decided by gravity and the floor alone.
    glm::vec3 change = wanted - glm::vec3(velocity.x, 0, velocity.z);
    // Force is mass times change over 0.1 s; a step of 0.02 s therefore closes about a fifth of
    // the gap, which approaches the wanted velocity without overshooting.
    return change * (mass / 0.1f);
}

// Applies the same steering as BareWorld::step, but through the engine's component and rigidbody
// calls, so their cost is part of what is measured.
class Circler : public sky::Component {
public:
    void onPhysicsStep() override {
        auto* rb = getComponent<sky::Rigidbody>();
        rb->addForce(pushAlongRing(transform().position(), rb->velocity(), rb->mass()));
    }
};

// Describes the world as scene data, with the positions and sizes BareWorld builds by hand. A
// change to a shape, a count or a starting velocity has to be made in both, or the ratio compares
// different work.
json sceneOfTheWorld() {
    json objects = json::array();
    auto xyz = [](const glm::vec3& v) { return json::array({v.x, v.y, v.z}); };
    for (int i = 0; i < kTiles; ++i)
        for (int j = 0; j < kTiles; ++j)
            objects.push_back(
                {{"name", "Tile"},
                 {"position", xyz(tilePosition(i, j))},
                 {"components", {{{"type", "BoxCollider"}, {"size", {kTileSize, 1, kTileSize}}}}}});
    for (int i = 0; i < kTriggers; ++i)
        objects.push_back(
            {{"name", "Gate"},
             {"position", xyz(ringPoint(triggerAngle(i), 1))},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1.5, 3, 1.5}}}}}});
    // A ball of radius 0.5 centred at y = 0.5 just touches the floor, so the run starts without a
    // drop.
    for (int i = 0; i < kBodies; ++i)
        objects.push_back({{"name", "Bike"},
                           {"tag", "Player"},
                           {"position", xyz(ringPoint(bodyAngle(i), 0.5f))},
                           {"components",
                            {{{"type", "Rigidbody"}, {"velocity", xyz(tangent(bodyAngle(i)))}},
                             {{"type", "SphereCollider"}, {"radius", 0.5}},
                             {{"type", "Circler"}}}}});
    return {{"objects", objects}};
}

// The engine is initialised from settings(), so the logger's console is already off while the
// engine is being constructed.
struct OurWorld {
    sky::Engine engine{settings()};

    static sky::EngineSettings settings() {
        sky::Logger::instance().setConsole(false);
        sky::EngineSettings s;
        s.dataDir = (std::filesystem::temp_directory_path() / "skyshift-bench").string();
        return s;
    }

    OurWorld() {
        sky::registerAllTypes(engine.types());
        // The scene names its components by string, so the types, the local Circler included, must
        // be registered before it is loaded.
        engine.types().add<Circler>("Circler");
        engine.scenes().loadNow(sceneOfTheWorld(), "Bench");
        // Matches the length of the frame that step() asks for, so one call is meant to cover one
        // physics step, as in BareWorld.
        engine.time().fixedDeltaTime = kStep;
    }

    // A whole engine frame, so the time includes the engine's other work per frame as well as the
    // physics.
    void step() { engine.frame(kStep); }

    // Evidence that the world is alive: the bodies still ride the ring at floor height, in
    // contact with tiles and passing through gates.
    void report(benchmark::State& state) {
        const sky::Transform& bike = engine.findWithTag("Player")->transform();
        state.counters["bikeHeight"] = bike.position().y;
        state.counters["bikeRadius"] = glm::length(glm::vec2(bike.position().x, bike.position().z));
        state.counters["contacts"] = double(engine.physics().contactCount());
    }
};

// Bullet's world keeps plain pointers to its dispatcher, broadphase, solver, shapes and bodies and
// owns none of them. The parts it is built from are declared before it and so outlive it; the
// bodies and triggers are declared after it, which is why the destructor has to take them out
// first.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    btBoxShape tile{btVector3(kTileSize / 2, 0.5f, kTileSize / 2)};
    btBoxShape gate{btVector3(0.75f, 1.5f, 0.75f)};
    btSphereShape ball{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> statics, bodies;
    std::vector<std::unique_ptr<btGhostObject>> triggers;

    static btTransform at(const glm::vec3& p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }

    BareWorld() {
        // Set up the way a careful hand-written world would be: static AABBs left alone,
        // triggers that ignore the static floor.
        world.setGravity(btVector3(0, -9.81f, 0));
        // By default Bullet refreshes the bounding box of every object each step; with this off it
        // skips inactive ones, which spares the 400 tiles.
        world.setForceUpdateAllAabbs(false);
        // Bullet fills a ghost object's overlap list only through this callback, so it is set
        // before any trigger joins the world.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        for (int i = 0; i < kTiles; ++i)
            for (int j = 0; j < kTiles; ++j) {
                // Mass 0 makes the body static. There is no motion state, so the starting place
                // comes from m_startWorldTransform, and one box shape serves all tiles.
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &tile);
                info.m_startWorldTransform = at(tilePosition(i, j));
                statics.push_back(std::make_unique<btRigidBody>(info));
                world.addRigidBody(statics.back().get());
            }
        for (int i = 0; i < kTriggers; ++i) {
            auto ghost = std::make_unique<btGhostObject>();
            ghost->setCollisionShape(&gate);
            ghost->setWorldTransform(at(ringPoint(triggerAngle(i), 1)));
            // Lets the bodies pass through the gate instead of bouncing off it.
            ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // AllFilter has every bit set, so each XOR clears one group: gates pair with neither
            // the floor nor one another, only with the moving balls.
            world.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter ^
                                         btBroadphaseProxy::StaticFilter ^
                                         btBroadphaseProxy::SensorTrigger);
            triggers.push_back(std::move(ghost));
        }
        btVector3 inertia;
        // For a solid ball of mass 1 and radius 0.5 this gives 0.4 · 1 · 0.25 = 0.1 on each axis;
        // without it the ball could not be made to roll.
        ball.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBodies; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball, inertia);
            info.m_startWorldTransform = at(ringPoint(bodyAngle(i), 0.5f));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            glm::vec3 v = tangent(bodyAngle(i));
            bodies.back()->setLinearVelocity(btVector3(v.x, v.y, v.z));
            world.addRigidBody(bodies.back().get());
        }
    }

    // Runs before the members are destroyed, so the world never holds a pointer to a freed object.
    ~BareWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& t : triggers)
            world.removeCollisionObject(t.get());
        for (auto& s : statics)
            world.removeRigidBody(s.get());
    }

    void report(benchmark::State& state) {
        const btVector3& bike = bodies.front()->getWorldTransform().getOrigin();
        state.counters["bikeHeight"] = bike.y();
        state.counters["bikeRadius"] = std::hypot(bike.x(), bike.z());
        // Counts manifolds, one per pair of colliding objects, not single contact points.
        state.counters["contacts"] = double(dispatcher.getNumManifolds());
    }

    void step() {
        for (auto& b : bodies) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            const btVector3& v = b->getLinearVelocity();
            // The mass of 1 must agree with the one the bodies were constructed with.
            glm::vec3 f = pushAlongRing({p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()}, 1);
            b->applyCentralForce(btVector3(f.x, f.y, f.z));
        }
        // With zero substeps Bullet advances once by exactly the time given, with no accumulator
        // or interpolation. It also clears the forces afterwards, so the push is applied anew each
        // step.
        world.stepSimulation(kStep, 0, kStep);
    }
};

// World needs a default constructor, step() and report(). Construction, warm-up and reporting all
// stay outside the timed loop.
template <class World>
void Stepping(benchmark::State& state) {
    World world;
    for (int i = 0; i < kWarmUpSteps; ++i)
        world.step();
    for (auto _ : state)
        world.step();
    world.report(state);
}

void OurLayer(benchmark::State& state) {
    Stepping<OurWorld>(state);
}
void BareBullet(benchmark::State& state) {
    Stepping<BareWorld>(state);
}

// Both worlds stepped in alternating blocks, so a busy machine slows both alike.
void OurLayerOverBareBullet(benchmark::State& state) {
    OurWorld ours;
    BareWorld bare;
    for (int i = 0; i < kWarmUpSteps; ++i) {
        ours.step();
        bare.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ourTime{}, bareTime{};
    constexpr int kBlock = 10;
    long steps = 0;
    // One iteration covers ten steps of each world, so the benchmark's own time column is the sum
    // of both; the separate costs are in the counters.
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            ours.step();
        Clock::time_point middle = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare.step();
        bareTime += Clock::now() - middle;
        ourTime += middle - start;
        // Counts the steps of one world, since each clock total also belongs to one world.
        steps += kBlock;
    }
    auto perStep = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / double(steps);
    };
    state.counters["ours_us"] = perStep(ourTime);
    state.counters["bare_us"] = perStep(bareTime);
    // With 30 µs for the engine and 20 µs for bare Bullet this is 1.5; above 1 the engine's layer
    // costs more.
    state.counters["ratio"] = perStep(ourTime) / perStep(bareTime);
}

BENCHMARK(OurLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLayerOverBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
