/*
 * Stores a node's position, rotation and scale relative to its parent and builds the world matrix
 * lazily. Changes end in invalidate(), which marks the subtree dirty; localToWorld() later
 * rebuilds what is needed, parents first. World-space setters convert into the parent's space and
 * then use the local setters.
 */
#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace sky {

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    invalidate();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    invalidate();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    invalidate();
}

// The list is borrowed and receives the index once, at the first change; calling this again
// re-arms it, and a null list stops reporting.
void Transform::watch(std::vector<int>* list, int index) {
    watchList_ = list;
    watchIndex_ = index;
    listed_ = false;
}

// A dirty transform's descendants are all dirty too (a world matrix is only computed after its
// parent's), so the walk can stop at the first dirty one.
void Transform::invalidate() {
    // Counted and listed before the early return, so a further change to an already dirty
    // transform is still recorded.
    ++changeCount_;
    if (watchList_ && !listed_) {
        listed_ = true;
        watchList_->push_back(watchIndex_);
    }
    if (worldDirty_) return;
    worldDirty_ = true;
    for (std::size_t i = 0; i < owner_.childCount(); ++i)
        owner_.child(i)->transform().invalidate();
}

const glm::mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5,0,0), the point (1,0,0) lands at (7,0,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        const GameObject* parent = owner_.parent();
        world_ = parent ? parent->transform().localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::quat Transform::rotation() const {
    const GameObject* parent = owner_.parent();
    return parent ? glm::normalize(parent->transform().rotation() * localRotation_)
                  : localRotation_;
}

// Multiplies scales per axis and ignores rotation, so a rotated child under unevenly scaled
// parents gets only an approximation.
glm::vec3 Transform::lossyScale() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    const GameObject* parent = owner_.parent();
    setLocalPosition(parent ? parent->transform().inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& q) {
    const GameObject* parent = owner_.parent();
    setLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * q : q);
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

// Needs a nonzero scale on each axis up the parent chain, or the matrix has no inverse.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.0f));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Closer than about 1e-6 units there is no direction to normalize, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

glm::quat Transform::lookRotation(const glm::vec3& direction, const glm::vec3& worldUp) {
    glm::vec3 dir = glm::normalize(direction);
    // A direction nearly parallel to worldUp would make the cross product vanish. With +Y up,
    // looking straight up or down keeps right at +X.
    glm::vec3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f
                       ? glm::vec3(0, 0, dir.y > 0 ? -1 : 1)
                       : worldUp;
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 trueUp = glm::cross(dir, right);
    return glm::quat_cast(glm::mat3(right, trueUp, dir));
}

glm::quat Transform::fromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Inverse of fromEuler (Y * X * Z), each angle in [0, 360).
glm::vec3 Transform::eulerDegrees(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);
    // Column-major: m[col][row]. For R = Ry*Rx*Rz, element (row 1, col 2) = -sin(x).
    float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At x = ±90 the Y and Z turns share an axis, so Y takes both: (90, 30, 10) reads back as
        // (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float deg = glm::degrees(rad);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // Rounding noise just below zero, such as -0.0001, reads as 0 instead of almost 360.
        return deg >= 359.9995f ? 0.0f : deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace sky
