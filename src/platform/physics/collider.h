#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

class Rigidbody;

// What a collider looks like to the physics world, in its object's own units (before scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, caps included
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
};

// A volume of an object that touches others. On an object with a Rigidbody (or below one) it
// moves with that body; elsewhere it is static scenery. A trigger reports overlaps instead of
// colliding. Disabling it, or hiding its object, ends its contacts with exit events.
class Collider : public Component {
public:
    ~Collider() override;

    // No collider a file describes reaches further than this (metres), nor is any offset larger.
    static constexpr float kMaxColliderSize = 1e5f;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    // The body this collider moves with, or nullptr for static scenery.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;

    // Physics world use: the collider's slot while it is in the world, else -1.
    int physicsId() const { return physicsId_; }
    void setPhysicsId(int id) { physicsId_ = id; }

protected:
    void describeCommon(Fields& f);
    // Puts a changed shape into the world (its contacts end and start again).
    void shapeChanged();

private:
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    int physicsId_ = -1;
};

// A contact between two solid colliders, as one of them sees it.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // the body it moves with, if any
    glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus ours, just before the contact
    glm::vec3 point{0.0f};             // a contact point in world space
    glm::vec3 normal{0.0f};            // at the point, pointing from the other toward us

    bool compareTag(std::string_view tag) const;
};

}  // namespace sky
