#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

struct BodyEntry;

enum class ForceMode {
    Force,           // mass-dependent, spread over the next physics step
    Acceleration,    // mass-independent, spread over the next physics step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// A simulated body. The colliders of its object and of its children (down to any child with a
// body of its own) form its shape. A dynamic body moves its object; a kinematic one moves only
// when code moves its object, and pushes dynamic bodies out of its way. Its origin is the
// object's position, which is also its centre of mass.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Drag in the engine's usual sense: about this fraction of the speed is lost per second
    // at small values (the body keeps e^-drag of its speed each second).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    bool isSleeping() const;

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that fades to nothing at `radius` (a radius of 0 pushes
    // with the full force at any distance); `upwardsModifier` moves the centre down so the
    // push lifts more.
    void addExplosionForce(float force, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Physics world use.
    BodyEntry* physicsEntry() const { return entry_; }
    void setPhysicsEntry(BodyEntry* entry) { entry_ = entry; }

private:
    void applyMotionSettings();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    // Kept while the body is out of the world (a hidden vehicle keeps its last velocity).
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    BodyEntry* entry_ = nullptr;
};

}  // namespace sky
