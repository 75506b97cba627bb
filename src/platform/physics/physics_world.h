#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The Bullet world behind the colliders and bodies of the running scenes. Each fixed step it
// moves bodies whose objects were moved by code, steps the simulation, moves the objects of
// dynamic bodies, and turns the step's contacts into enter and exit events for every enabled
// component of the objects involved (and of the objects of their bodies).
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Layers (0-31, the objects' layers) collide with each other unless told otherwise.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // The nearest collider on a layer in `layerMask` along the ray, up to maxDistance.
    // Triggers are passed through unless `hitTriggers`.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance, std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = false);
    // The same for a sphere of `radius` swept along the ray; the distance is how far the
    // sphere's centre travelled. The colliders of `passThrough` are not seen (a sphere that
    // starts inside a collider meets it at once: a cast out of a vehicle passes its own).
    std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius,
                                         const glm::vec3& direction, float maxDistance,
                                         std::uint32_t layerMask = kAllLayers,
                                         bool hitTriggers = false,
                                         const GameObject* passThrough = nullptr);

    void physicsStep(float step) override;
    // A scene being torn down reports no exits: its objects are going away together, and a
    // handler must not mistake that for, say, a vehicle leaving a checkpoint.
    void sceneEnding(Scene& scene) override;
    void sceneStarted(Scene& scene) override;

    // Contacts going on now (pairs of colliders), for tests and debugging.
    std::size_t contactCount() const;

    // Collider and body use: joining and leaving the world.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider, bool reportExits = true);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // A body's mass, kinematic flag, gravity or damping changed.
    void refreshBody(Rigidbody& body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
