/*
 * Keeps a body's settings and velocities in the component and, while it has an entry in the
 * physics world, works on the Bullet body behind that entry. Enabling asks the world to add the
 * body and disabling to remove it. The setters store the value first and then have the world
 * refresh the entry, so they work with or without one. Velocity is read from the Bullet body when
 * there is one and from the stored copy otherwise. Forces go straight to Bullet.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_entries.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/fields.h"

namespace sky {

namespace {

// Gives null for a body that is out of the world or kinematic, and the callers then drop the push.
// It wakes the body first because Bullet does not integrate forces on a sleeping one.
btRigidBody* movable(BodyEntry* entry, const Rigidbody& rb) {
    if (!entry || rb.isKinematic()) return nullptr;
    entry->body->activate();
    return entry->body.get();
}

// Turns a wanted angular acceleration into the torque that produces it. Bullet holds the world
// inertia as its inverse, so it is inverted back here.
btVector3 inertiaTimes(const btRigidBody& body, const btVector3& v) {
    return body.getInvInertiaTensorWorld().inverse() * v;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (entry_ && Engine::exists()) Engine::current().physics().removeBody(*this);
}

void Rigidbody::describe(Fields& f) {
    // A copy of a moving body starts with its velocity of now.
    if (entry_) velocity_ = velocity();
    f("mass", mass_, range(1e-3, 1e6))("drag", drag_, range(0, 1e4));
    f("angularDrag", angularDrag_, range(0, 1e4))("useGravity", useGravity_);
    f("isKinematic", isKinematic_)("freezeRotation", freezeRotation_)("velocity", velocity_);
}

void Rigidbody::onEnable() {
    Engine::current().physics().addBody(*this);
}

void Rigidbody::onDisable() {
    Engine::current().physics().removeBody(*this);
}

void Rigidbody::applyMotionSettings() {
    if (entry_) Engine::current().physics().refreshBody(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    applyMotionSettings();
}

void Rigidbody::setKinematic(bool kinematic) {
    // Unlike the other setters, this one skips the refresh when the flag already has the value.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    applyMotionSettings();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    applyMotionSettings();
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    applyMotionSettings();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    applyMotionSettings();
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    applyMotionSettings();
}

glm::vec3 Rigidbody::velocity() const {
    return entry_ ? toGlm(entry_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (!entry_) return;
    entry_->body->setLinearVelocity(toBullet(v));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the body
    // would stay where it is.
    entry_->body->activate();
}

glm::vec3 Rigidbody::angularVelocity() const {
    return entry_ ? toGlm(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (!entry_) return;
    entry_->body->setAngularVelocity(toBullet(w));
    entry_->body->activate();
}

bool Rigidbody::isSleeping() const {
    return entry_ && !entry_->body->isActive();
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = movable(entry_, *this);
    if (!body) return;
    btVector3 f = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            return body->applyCentralForce(f);
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying by it first cancels it: an acceleration
            // of 3 on a mass of 2 goes in as a force of 6 and comes out as 3.
            return body->applyCentralForce(f * mass_);
        case ForceMode::Impulse:
            return body->applyCentralImpulse(f);
        case ForceMode::VelocityChange:
            return body->applyCentralImpulse(f * mass_);
    }
}

void Rigidbody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* body = movable(entry_, *this);
    if (!body) return;
    btVector3 t = toBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            return body->applyTorque(t);
        case ForceMode::Acceleration:
            return body->applyTorque(inertiaTimes(*body, t));
        case ForceMode::Impulse:
            return body->applyTorqueImpulse(t);
        case ForceMode::VelocityChange:
            return body->applyTorqueImpulse(inertiaTimes(*body, t));
    }
}

void Rigidbody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    // Only the direction uses the lowered centre; the fading uses the distance from the real
    // `position`. With a force of 100, a radius of 10 and a body 4 away, the strength is 100 * (1
    // - 0.4) = 60.
    glm::vec3 centre = position - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 away = transform().position() - centre;
    float distance = glm::length(glm::vec3(transform().position() - position));
    if (radius > 0 && distance > radius) return;
    float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Right at the centre there is no "away": the push goes straight up.
    glm::vec3 direction = glm::dot(away, away) > 1e-10f ? glm::normalize(away) : glm::vec3(0, 1, 0);
    addForce(direction * strength, mode);
}

}  // namespace sky
