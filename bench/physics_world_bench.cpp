// The physics layer against bare Bullet on the shipped gameplay world (career level 1, every
// collider and body of today's content), in the same run. Both worlds do the same work each
// step: the bike is driven along its heading and probed by one ray down, every kinematic body
// (traffic, drones) is moved back and forth by code, and the world steps. Our layer also turns
// the contacts into events, as the game needs; the bare world is set up the way a careful
// hand-written one would be (scenery and triggers asleep, triggers kept off the scenery, moving
// boxes stretched ahead of their motion as ours are).

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "support/shipped_game.h"

namespace {

using namespace sky;

// Both worlds advance by exactly this much simulated time a step, 50 steps to the second, so the
// 100 warm-up steps are two simulated seconds.
constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 100;
// With 0.2 m a step the bodies travel 50 * 0.2 = 10 m along +x, then the same 10 m back.
constexpr int kSwingSteps = 50;  // kinematic bodies turn back after this many steps
constexpr float kSwing = 0.2f;   // metres a step
constexpr int kRideSteps = 150;  // the bike goes back to its start after this many
constexpr float kRideSpeed = 20.0f;
// With a reach of 2 m the ray ends 1.5 m below the bike's origin.
constexpr float kProbeFrom = 0.5f;  // the ground probe starts this far above the bike's origin
constexpr float kProbeReach = 2.0f;

// Depth first, a parent before its children. Nothing here asks whether an object is active, so
// callers filter through what f accepts.
void eachObject(GameObject& o, const auto& f) {
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        eachObject(*o.child(i), f);
}

// The dynamic_cast also matches derived components, so asking for Collider gathers its subclasses
// too. The pointers are borrowed from the scene and last only as long as its components do.
template <class T>
std::vector<T*> inWorld(Scene& scene, const auto& keep) {
    std::vector<T*> found;
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        eachObject(*scene.root(i), [&](GameObject& o) {
            for (std::size_t c = 0; c < o.componentCount(); ++c)
                if (auto* t = dynamic_cast<T*>(o.component(c)); t && keep(*t)) found.push_back(t);
        });
    return found;
}

// The shipped gameplay scene with its components started, then left to the physics alone.
struct OurWorld {
    std::unique_ptr<Engine> game = bench::shippedGame("skyshift-bench-physics");
    // Bound to *game, so it has to be declared after it: members are initialised in declaration
    // order.
    Engine& engine = *game;
    Rigidbody* bike = nullptr;
    glm::vec3 bikeStart{0.0f};
    std::vector<Rigidbody*> kinematic;
    // Counts warm-up steps too, and alone decides the swing direction and when the bike returns.
    long steps = 0;

    // The ten whole frames come first so that the level is running before anything is looked up.
    // Afterwards step() calls only the physics, never engine.frame().
    OurWorld() {
        bench::startCareerLevel(engine, 1);
        for (int i = 0; i < 10; ++i)
            engine.frame(1.0f / 60.0f);
        bike = engine.find("Bikes/Bike0")->getComponent<Rigidbody>();
        bikeStart = bike->transform().position();
        kinematic = inWorld<Rigidbody>(engine.activeScene(), [](const Rigidbody& rb) {
            return rb.physicsEntry() && rb.isKinematic();
        });
    }

    void step() {
        // Steps 0 to 49 give 0 and move forward, 50 to 99 give 1 and move back, 100 starts forward
        // again.
        const bool back = (steps / kSwingSteps) % 2 == 1;
        for (Rigidbody* rb : kinematic) {
            Transform& t = rb->transform();
            t.setPosition(t.position() + glm::vec3(back ? -kSwing : kSwing, 0, 0));
        }
        Transform& t = bike->transform();
        if (steps % kRideSteps == 0) t.setPosition(bikeStart);
        const glm::vec3 v = bike->velocity();
        // The vertical speed is carried over so that gravity and the ground still act on the bike;
        // writing the heading alone would cancel its fall on every step.
        bike->setVelocity(t.forward() * kRideSpeed + glm::vec3(0, v.y, 0));
        // The hit is ignored: the ray is cast for its cost, before the step, as in the bare world.
        engine.physics().raycast(t.position() + t.up() * kProbeFrom, -t.up(), kProbeReach);
        engine.physics().physicsStep(kStep);
        ++steps;
    }

    // Read once after the timed loop. Similar heights and equal kinematic counts show that the two
    // worlds really simulated the same ride.
    void report(benchmark::State& state) {
        state.counters["bikeHeight"] = bike->transform().position().y;
        state.counters["contacts"] = double(engine.physics().contactCount());
        state.counters["kinematic"] = double(kinematic.size());
    }
};

// A btTransform holds no scale, so only rotation and position pass through here and shapeOf builds
// the scale into the shape. Bullet's quaternion constructor takes w last.
btTransform placementOf(const Transform& t, const glm::vec3& point) {
    const glm::quat q = t.rotation();
    const glm::vec3 p = t.transformPoint(point);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

btTransform placementOf(const Transform& t) {
    return placementOf(t, glm::vec3(0.0f));
}

// Boxes scale per axis, spheres and capsules by the largest axis. The absolute value keeps
// mirrored objects positive: size (2, 1, 4) under scale (1, -2, 1) gives half extents (1, 1, 2).
// The 1e-4 floor keeps flat or zero-sized colliders from becoming degenerate shapes.
std::unique_ptr<btCollisionShape> shapeOf(const Collider& c) {
    const ColliderShape s = c.shape();
    const glm::vec3 scale = glm::abs(c.transform().lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, glm::vec3(1e-4f));
            return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius * largest, 1e-4f));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius * largest, 1e-4f);
            // Bullet's capsule height leaves out the two caps: height 2 and radius 0.5 give a
            // cylinder of 1. A height below the diameter is clamped to 0, which leaves a sphere.
            const float cylinder = std::max(0.0f, s.height * largest - 2 * r);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

// The same colliders and bodies, copied into a bare Bullet world.
struct BareWorld {
    // Declaration order matters here: the world keeps pointers to the four members above it, so
    // they must be built before it and destroyed after it. Shapes likewise outlive the objects and
    // bodies that point at them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* bike = nullptr;
    btTransform bikeStart;
    std::vector<btRigidBody*> kinematic;
    long steps = 0;

    // Splits the colliders in two: triggers and colliders without a body become objects of their
    // own, the rest join their body's compound. Poses are read from our world as it stands at this
    // moment.
    explicit BareWorld(OurWorld& ours) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        broadphase.setVelocityPrediction(0.5f);  // as our layer has it
        // Ghost objects learn of their overlaps through this callback, so it is installed before
        // any object is added.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        Scene& scene = ours.engine.activeScene();
        for (Collider* c : inWorld<Collider>(scene, [](const Collider& c) {
                 return c.physicsId() >= 0 && (c.isTrigger() || !c.attachedRigidbody());
             }))
            addOwnObject(*c);
        for (Rigidbody* rb : inWorld<Rigidbody>(
                 scene, [](const Rigidbody& rb) { return rb.physicsEntry() != nullptr; }))
            addBody(*rb, inWorld<Collider>(scene, [rb](const Collider& c) {
                return c.physicsId() >= 0 && !c.isTrigger() && c.attachedRigidbody() == rb;
            }));
        bike = bodyOf(*ours.bike);
        bikeStart = bike->getWorldTransform();
    }

    // A linear search by the address stored in addBody, used only during setup; null if that body
    // was not copied.
    btRigidBody* bodyOf(const Rigidbody& rb) {
        for (auto& b : bodies)
            if (b->getUserPointer() == static_cast<const void*>(&rb)) return b.get();
        return nullptr;
    }

    void addOwnObject(const Collider& c) {
        shapes.push_back(shapeOf(c));
        std::unique_ptr<btCollisionObject> o;
        if (c.isTrigger()) {
            o = std::make_unique<btGhostObject>();
            // Replaces the flags outright, so the trigger reports overlaps but pushes nothing.
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
            o = std::make_unique<btCollisionObject>();
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        o->setCollisionShape(shapes.back().get());
        // The pose must be final before the object is added: sleeping objects do not get their
        // bounding boxes refreshed by later steps.
        o->setWorldTransform(placementOf(c.transform(), c.center()));
        // AllFilter has every bit set, so each XOR clears one group. A pair needs both masks to
        // agree, so the trigger's mask alone is enough to keep it off the scenery.
        if (c.isTrigger())
            world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter ^
                                         btBroadphaseProxy::StaticFilter ^
                                         btBroadphaseProxy::SensorTrigger);
        else
            world.addCollisionObject(
                o.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Together with setForceUpdateAllAabbs(false), this spares the step from recomputing boxes
        // that never move.
        o->forceActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(o));
    }

    void addBody(Rigidbody& rb, const std::vector<Collider*>& colliders) {
        auto compound = std::make_unique<btCompoundShape>();
        // Child shapes are stored relative to the body: with an unrotated body at (10, 0, 0), a
        // collider centred at (10, 1, 0) lands at (0, 1, 0).
        const btTransform inverse = placementOf(rb.transform()).inverse();
        for (Collider* c : colliders) {
            shapes.push_back(shapeOf(*c));
            compound->addChildShape(inverse * placementOf(c->transform(), c->center()),
                                    shapes.back().get());
        }
        // Zero mass tells Bullet that forces do not move the body. Inertia then stays zero, as it
        // does for a body without shapes.
        const float mass = rb.isKinematic() ? 0.0f : rb.mass();
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && compound->getNumChildShapes() > 0)
            compound->calculateLocalInertia(mass, inertia);
        // No motion state is given, so the world transform is the pose itself, which step() reads
        // and writes directly.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = placementOf(rb.transform());
        auto body = std::make_unique<btRigidBody>(info);
        shapes.push_back(std::move(compound));
        body->setUserPointer(&rb);
        if (rb.isKinematic()) {
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            // These bodies are moved by code, which does not wake them, so they must never fall
            // asleep.
            body->setActivationState(DISABLE_DEACTIVATION);
            kinematic.push_back(body.get());
        }
        if (rb.freezeRotation()) body->setAngularFactor(0.0f);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }

    // The objects and bodies are destroyed before the world, being declared after it, so they have
    // to leave it first.
    ~BareWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    void step() {
        const bool back = (steps / kSwingSteps) % 2 == 1;
        for (btRigidBody* b : kinematic) {
            btTransform t = b->getWorldTransform();
            t.getOrigin() += btVector3(back ? -kSwing : kSwing, 0, 0);
            b->setWorldTransform(t);
            // Kept equal to the world pose, so the move leaves no gap between the two.
            b->setInterpolationWorldTransform(t);
        }
        if (steps % kRideSteps == 0) {
            bike->setWorldTransform(bikeStart);
            bike->setInterpolationWorldTransform(bikeStart);
        }
        // A reference, not a copy: after a reset it already shows the start pose. Columns 2 and 1
        // of the basis are the bike's own z and y axes in world space.
        const btTransform& t = bike->getWorldTransform();
        const btVector3 forward = t.getBasis().getColumn(2);
        const btVector3 up = t.getBasis().getColumn(1);
        bike->setLinearVelocity(forward * kRideSpeed +
                                btVector3(0, bike->getLinearVelocity().y(), 0));
        // Setting a velocity does not wake a sleeping body.
        bike->activate();
        const btVector3 from = t.getOrigin() + up * kProbeFrom;
        btCollisionWorld::ClosestRayResultCallback probe(from, from - up * kProbeReach);
        world.rayTest(probe.m_rayFromWorld, probe.m_rayToWorld, probe);
        // Zero substeps makes Bullet take one step of exactly kStep, with no time accumulated or
        // interpolated.
        world.stepSimulation(kStep, 0, kStep);
        ++steps;
    }

    void report(benchmark::State& state) {
        state.counters["bikeHeight"] = bike->getWorldTransform().getOrigin().y();
        // Counts manifolds, one contact cache per pair, not single contact points.
        state.counters["contacts"] = double(dispatcher.getNumManifolds());
        state.counters["kinematic"] = double(kinematic.size());
    }
};

void OurLayer(benchmark::State& state) {
    OurWorld ours;
    for (int i = 0; i < kWarmUpSteps; ++i)
        ours.step();
    for (auto _ : state)
        ours.step();
    ours.report(state);
}

// Our world serves only as the source of the copy and is not stepped here.
void BareBullet(benchmark::State& state) {
    OurWorld ours;
    BareWorld bare(ours);
    for (int i = 0; i < kWarmUpSteps; ++i)
        bare.step();
    for (auto _ : state)
        bare.step();
    bare.report(state);
}

// Both worlds stepped in alternating blocks, so a busy machine slows both alike.
void OurLayerOverBareBullet(benchmark::State& state) {
    OurWorld ours;
    BareWorld bare(ours);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        ours.step();
        bare.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ourTime{}, bareTime{};
    constexpr int kBlock = 10;
    long steps = 0;
    // One iteration is ten steps of each world, so the benchmark's own time covers twenty steps;
    // the counters hold the per-step figures.
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            ours.step();
        // One reading ends our block and starts the bare one, so no time falls between them.
        Clock::time_point middle = Clock::now();
        for (int i = 0; i < kBlock; ++i)
            bare.step();
        bareTime += Clock::now() - middle;
        ourTime += middle - start;
        steps += kBlock;
    }
    // steps counts each world's steps, not their sum: 100 iterations make 1000.
    auto perStep = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / double(steps);
    };
    state.counters["ours_us"] = perStep(ourTime);
    state.counters["bare_us"] = perStep(bareTime);
    // Above 1 our layer costs more: 12 µs against 10 µs gives 1.2.
    state.counters["ratio"] = perStep(ourTime) / perStep(bareTime);
}

BENCHMARK(OurLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLayerOverBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
