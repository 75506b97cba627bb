#pragma once

#include <random>
#include <string>
#include <vector>

#include "flight/effect_pool.h"
#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

class Collider;

struct TurretParameters {
    bool active = false;
    bool canFire = false;
    float power = 0;
    float ShootingDelay = 0;
    float radius = 0;
};

struct TurretFX {
    ObjectRef muzzle;
    TemplateRef shotFX;
};

struct TurretAudio {
    std::string shotClip;
};

struct TurretTargeting {
    float aimingSpeed = 0;
    float aimingDelay = 0;
    std::vector<std::string> tagsToFire;
    std::vector<ComponentRef<Collider>> targets;
    ComponentRef<Collider> target;
};

// An automatic turret: it gathers the colliders with a tag to fire at that come within its
// trigger sphere, turns its body towards the first with torque, and shoots it with a ray from
// its muzzle that damages the target's Actor.
class Turret : public Component {
public:
    TurretParameters parameters;
    TurretTargeting targeting;
    TurretFX VFX;
    TurretAudio SFX;

    // Shot effects seen at once at most.
    static constexpr std::size_t kShotCopies = 8;
    static constexpr float kShotSeconds = 2.0f;
    // Colliders a turret keeps track of at once without allocating.
    static constexpr std::size_t kTrackedTargets = 32;
    // Scheduled shots kept without allocating: a round of a second at 50 steps a second.
    static constexpr std::size_t kPendingShots = 64;

    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Aiming();
    // Runs Shooting ShootingDelay seconds of game time from now.
    void scheduleShooting();
    void cancelShooting();
    std::size_t pendingShootings() const { return pending_.size(); }
    void Shooting();
    void Shot();
    bool CheckTags(const Collider& toMatch) const;
    void ClearTargets();

private:
    void retarget();
    void runDueShootings();
    void holdOnBase();

    EffectPool shots_;
    // Game times of the scheduled Shooting calls, in order. The list keeps its room once a
    // round has needed it, so scheduling allocates nothing.
    std::vector<double> pending_;
    std::minstd_rand volumeDraw_;
    glm::vec3 base_{0.0f};  // where the head sits on its pedestal
};

}  // namespace sky
