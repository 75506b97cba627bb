#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics_world.h"

namespace sky {

// A camera orbiting its target at a wanted distance, rotation about the vertical and tilt
// (degrees), which it keeps in bounds and eases toward after all per-frame work. It can keep
// behind the target's facing, and a sphere cast from the target pulls it in front of whatever
// stands between them; the wanted distance stays, so it eases back out once the way is clear.
// An orthographic camera on the object zooms by its size instead.
class OrbitCam : public Component {
public:
    ObjectRef Target;
    float Distance = 16;
    float Rotation = 0;
    float Tilt = 45;
    bool Smoothing = true;
    float ZoomDampening = 5;
    float RotationDampening = 5;
    float TiltDampening = 5;
    float MinDistance = 2;
    float MaxDistance = 32;
    float MinRotation = -180;
    float MaxRotation = 180;
    float MinTilt = -15;
    float MaxTilt = 85;
    bool CollisionDetection = true;
    float CameraRadius = 0.5f;
    bool AutoSetIgnoreLayers = false;
    int CollisionIgnoreLayerMask = 0;  // bit n ignores layer n
    bool FollowBehind = false;
    float FollowRotationOffset = 0;
    float _currDistance = 0;
    float _currRotation = 0;
    float _currTilt = 0;
    // What the last obstacle test hit (nothing, or the one hit), for debugging.
    std::vector<RaycastHit> _prevHits;

    void describe(Fields& f) override;
    void onStart() override;
    void onLateUpdate() override;

    // The angle brought into [-180, 180].
    static float WrapAngle(float angle);
    void ForceFollowBehind();
    void CheckCollisions();
    void UpdateCamera();
    // Puts the camera there on the next update, without easing.
    void SnapTo(float distance, float rotation, float tilt);

    // How far in front of an obstacle the pulled-in camera stays.
    static constexpr float kObstacleGap = 0.05f;

private:
    void keepInBounds();
    void ease(float dt);
    glm::vec3 orbitDirection() const;
};

}  // namespace sky
