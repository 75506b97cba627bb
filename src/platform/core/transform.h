#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

class GameObject;

// Position, rotation and scale of an object relative to its parent. Axes follow the game's
// convention: +Y up, +Z forward, +X right; Euler angles are degrees applied Z, then X, then Y.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const { return eulerDegrees(localRotation_); }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

    glm::vec3 position() const { return glm::vec3(localToWorld()[3]); }
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return eulerDegrees(rotation()); }
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    const glm::mat4& localToWorld() const;
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }

    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    void rotateLocal(const glm::vec3& degrees) {
        setLocalRotation(localRotation_ * fromEuler(degrees));
    }
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Rises whenever this transform's world placement may have changed, including through a
    // parent; systems that mirror placements (physics, rendering) compare it to skip work.
    std::uint32_t changeCount() const { return changeCount_; }

    // A system that mirrors placements (physics) watches the transforms it copies under an index
    // of its own: a watched transform that changes puts that index on the system's list once,
    // until the system has caught up with it, so that catching up visits only what moved.
    void watch(std::vector<int>* list, int index);
    int watchIndex() const { return watchIndex_; }
    void caughtUp() { listed_ = false; }

    // The rotation whose forward axis is `direction` (not zero), with `worldUp` as the up hint.
    static glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& worldUp = {0, 1, 0});
    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 eulerDegrees(const glm::quat& q);

    // Called when the owner moves to another parent.
    void invalidate();

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    std::uint32_t changeCount_ = 0;
    bool listed_ = false;
    int watchIndex_ = -1;
    std::vector<int>* watchList_ = nullptr;
};

}  // namespace sky
