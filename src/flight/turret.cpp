/*
 * Works on two clocks, physics steps and frames. Trigger events keep a list of tagged colliders
 * whose first entry is the target; while active, each physics step with a target turns the body by
 * torque and queues one shooting time. Each frame runs the times that are due, and the first ray
 * that hits something empties the queue, so the next physics step begins a new round. The target
 * list and the queue are shared by these paths, and a shot can change both.
 */
#include "flight/turret.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "flight/actor.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace sky {

namespace {

constexpr glm::vec3 kBodySize{2, 2, 2}, kBodyCentre{0, 1, 0};
constexpr float kQuietest = 0.75f, kLoudest = 1.0f;

}  // namespace

void Turret::describe(Fields& f) {
    f("parameters.active", parameters.active)("parameters.canFire", parameters.canFire);
    f("parameters.power", parameters.power);
    f("parameters.ShootingDelay", parameters.ShootingDelay, range(0, 60));
    f("parameters.radius", parameters.radius, range(0, 10000));
    f("targeting.aimingSpeed", targeting.aimingSpeed);
    f("targeting.aimingDelay", targeting.aimingDelay);
    f("targeting.tagsToFire", targeting.tagsToFire);
    f("VFX.muzzle", VFX.muzzle)("VFX.shotFX", VFX.shotFX);
    f("SFX.shotClip", SFX.shotClip);
    f.method("Shooting", &Turret::Shooting).method("Shot", &Turret::Shot);
    f.method("ClearTargets", &Turret::ClearTargets);
}

void Turret::onCreate() {
    if (auto* sphere = getComponent<SphereCollider>()) {
        sphere->setTrigger(true);
        sphere->setRadius(parameters.radius);
    }
    if (auto* box = getComponent<BoxCollider>()) {
        box->setSize(kBodySize);
        box->setCenter(kBodyCentre);
    }
    targeting.targets.reserve(kTrackedTargets);
    pending_.reserve(kPendingShots);
}

void Turret::onStart() {
    shots_.fill(VFX.shotFX, kShotCopies, VFX.muzzle.get());
    base_ = transform().position();
}

void Turret::onUpdate() {
    runDueShootings();
    shots_.update();
}

void Turret::scheduleShooting() {
    // The list stays sorted as long as the delay is not shortened while entries wait;
    // runDueShootings relies on this, as it stops at the first entry not yet due.
    pending_.push_back(Engine::current().time().time() + parameters.ShootingDelay);
}

void Turret::cancelShooting() {
    pending_.clear();
}

// Each call due runs once, earliest first; a shot that hits something cancels the rest.
void Turret::runDueShootings() {
    const double now = Engine::current().time().time();
    std::size_t ran = 0;
    while (ran < pending_.size() && pending_[ran] <= now) {
        // Counted before the call, as Shooting may empty the list. With times 1.00, 1.02 and 1.04
        // and now at 1.03, two misses leave ran at 2 and the erase keeps 1.04; a hit on the first
        // empties the list, and erasing ran entries from it would go past its end.
        ++ran;
        Shooting();
        if (pending_.empty()) return;
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(ran));
}

void Turret::onDestroy() {
    shots_.clear();
}

bool Turret::CheckTags(const Collider& toMatch) const {
    const GameObject& o = toMatch.gameObject();
    return std::any_of(targeting.tagsToFire.begin(), targeting.tagsToFire.end(),
                       [&o](const std::string& tag) { return o.compareTag(tag); });
}

void Turret::retarget() {
    targeting.target = targeting.targets.empty() ? ComponentRef<Collider>() : targeting.targets[0];
}

// A target whose collider went off (a destroyed actor) or whose object is gone leaves the list,
// and the first one left becomes the target.
void Turret::ClearTargets() {
    auto& targets = targeting.targets;
    if (const Collider* current = targeting.target.get(); current && !current->enabled())
        std::erase_if(targets,
                      [current](const ComponentRef<Collider>& c) { return c.get() == current; });
    std::erase_if(targets, [](const ComponentRef<Collider>& c) { return !c.get(); });
    retarget();
}

void Turret::onTriggerEnter(Collider& other) {
    if (!parameters.active) return;
    // Dead entries go first; otherwise a list holding only gone colliders would not count as empty
    // and the newcomer would not become the target here.
    ClearTargets();
    if (!CheckTags(other)) return;
    if (targeting.targets.empty()) targeting.target = ComponentRef<Collider>(&other);
    targeting.targets.emplace_back(&other);
}

void Turret::onTriggerExit(Collider& other) {
    if (!parameters.active) return;
    ClearTargets();
    if (!CheckTags(other)) return;
    std::erase_if(targeting.targets,
                  [&other](const ComponentRef<Collider>& c) { return c.get() == &other; });
    retarget();
}

void Turret::onPhysicsStep() {
    holdOnBase();
    if (!parameters.active) return;
    if (!targeting.target) ClearTargets();
    if (!targeting.target) return;
    Aiming();
    // One shot is queued per step, not per round: with a delay of 1 second and 50 steps a second,
    // about 50 wait before the first is due. After a miss the next one in the queue tries again a
    // step later.
    scheduleShooting();
}

// The head only turns: a free body with no gravity would drift off its pedestal with every
// push the aiming torque, a shot or a touch gives it.
void Turret::holdOnBase() {
    if (auto* body = getComponent<Rigidbody>()) body->setVelocity(glm::vec3(0.0f));
    if (transform().position() != base_) transform().setPosition(base_);
}

void Turret::Aiming() {
    const Collider* target = targeting.target.get();
    auto* body = getComponent<Rigidbody>();
    if (!target || !body) return;
    const glm::vec3 forward = transform().forward();
    const glm::vec3 d = target->transform().position() - transform().position();
    // A target on the same spot has no direction, and normalizing a zero vector gives NaN; the
    // limit is a distance of 0.0001.
    if (glm::dot(d, d) < 1e-8f) return;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = glm::clamp(glm::dot(forward, glm::normalize(d)), -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // The cross product is the turning axis, as long as the distance times the sine of the angle,
    // so distance and angle both strengthen the torque. A target 10 away at 30 degrees gives 10 *
    // 0.5 * 30 = 150 times aimingSpeed; one straight ahead gives 0.
    body->addTorque(glm::cross(forward, d) * angle * targeting.aimingSpeed);
}

// Whatever the ray meets first ends this round of shots: a shot at the target, or none when
// scenery stood in the way; the list is refreshed either way.
void Turret::Shooting() {
    const GameObject* muzzle = VFX.muzzle.get();
    if (!targeting.target || !parameters.canFire || !muzzle) return;
    const Transform& from = muzzle->transform();
    const auto hit =
        Engine::current().physics().raycast(from.position(), from.forward(), parameters.radius);
    if (!hit) return;
    if (CheckTags(*hit->collider)) {
        Shot();
        if (auto* actor = hit->gameObject->getComponent<Actor>())
            actor->ReceiveDamage(parameters.power, hit->point);
    }
    // Comes after the damage, so that a target whose collider the damage switched off is dropped
    // at once.
    ClearTargets();
    cancelShooting();
}

void Turret::Shot() {
    if (auto* audio = getComponent<AudioSource>(); audio && !SFX.shotClip.empty()) {
        std::uniform_real_distribution<float> volume(kQuietest, kLoudest);
        audio->playOneShot(SFX.shotClip, volume(volumeDraw_));
    }
    if (auto* animation = getComponent<Animation>()) animation->setTrigger("Shot");
    shots_.show(kShotSeconds);
}

}  // namespace sky
