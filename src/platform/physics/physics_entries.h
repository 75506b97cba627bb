#pragma once

// Inside the physics folder only: the Bullet objects behind colliders and bodies.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace sky {

class Collider;
class Rigidbody;
struct BodyEntry;

// What a Bullet collision object's user index says its user pointer is.
enum EntryKind : int { kColliderEntry = 1, kBodyEntry = 2 };

struct ColliderEntry {
    Collider* collider = nullptr;
    int id = -1;
    std::unique_ptr<btCollisionShape> shape;
    // Static scenery or a trigger has its own object; a solid collider of a body is a child
    // of the body's compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    BodyEntry* body = nullptr;
    int childIndex = -1;
    std::uint32_t seenChange = 0;
    glm::vec3 seenScale{1.0f};
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children;  // in the compound's child order
    std::uint32_t seenChange = 0;
    glm::vec3 velocityBeforeStep{0.0f};
};

inline btVector3 toBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace sky
