/*
 * Wears an object down until one hit exceeds its remaining toughness, then takes it out of the
 * scene. Collisions and direct callers both go through ReceiveDamage, which either subtracts the
 * damage and pushes the body, or shows the wreck effect prepared at the start and calls Destroy.
 * Destroy is also registered by name and, called directly, shows no wreck effect. The object then
 * stays for a short while without its collider and renderer until a delayed routine removes it.
 */
#include "flight/actor.h"

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/instantiate.h"

namespace sky {

namespace {

// The reference is resolved only after the wait, because the object may be gone by then.
Routine removeLater(ObjectRef object, float seconds) {
    co_await wait(seconds);
    if (GameObject* o = object.get()) Engine::current().destroy(*o);
}

}  // namespace

void Actor::describe(Fields& f) {
    f("parameters.toughness", parameters.toughness);
    f("parameters.armor", parameters.armor, range(0, 1e6));
    f("parameters.damageFactor", parameters.damageFactor);
    f("VFX.damageFX", VFX.damageFX)("VFX.deactivateFX", VFX.deactivateFX);
    f("SFX.destroyClip", SFX.destroyClip);
    f.method("Destroy", &Actor::Destroy);
}

void Actor::onCreate() {
    actor = ComponentRef<Rigidbody>(getComponent<Rigidbody>());
}

// The destruction's effect is made now, hidden, so that the moment of destruction allocates
// nothing.
void Actor::onStart() {
    damageEffects_.fill(VFX.damageFX, kDamageCopies);
    if (VFX.deactivateFX) {
        wreck_ = ObjectRef(instantiate(VFX.deactivateFX, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)));
        if (GameObject* w = wreck_.get()) w->setActive(false);
    }
}

void Actor::onUpdate() {
    damageEffects_.update();
}

// A wreck's effect already shown outlives the actor; one never shown goes with it.
void Actor::onDestroy() {
    damageEffects_.clear();
    if (GameObject* w = wreck_.get(); w && !w->activeSelf()) Engine::current().destroy(*w);
}

void Actor::onCollisionEnter(const Collision& c) {
    // The impact is the relative speed of the two bodies; one equal to the armor does no damage.
    const float impact = glm::length(c.relativeVelocity);
    if (impact > parameters.armor) ReceiveDamage(impact, transform().position());
}

void Actor::ReceiveDamage(float damage, const glm::vec3& position) {
    if (destroyed_) return;  // a wreck is not destroyed twice
    // A hit equal to what is left is survived: toughness 50 hit by 50 drops to 0, and the next hit
    // above 0 destroys the actor.
    if (parameters.toughness >= damage) {
        parameters.toughness -= damage;
        if (Rigidbody* body = actor.get())
            body->addExplosionForce(parameters.damageFactor * damage, position, kPushRadius);
        damageEffects_.show(position, glm::quat(1, 0, 0, 0), kEffectSeconds);
        return;
    }
    if (GameObject* w = wreck_.get()) {
        w->transform().setPosition(transform().position());
        w->setActive(true);
        // On the scene: the effect outlives the actor that left it.
        Engine::current().startSceneRoutine(removeLater(wreck_, kEffectSeconds));
    }
    Destroy();
}

void Actor::Destroy() {
    if (destroyed_) return;
    // Set at once, so hits that arrive during the removal delay are ignored.
    destroyed_ = true;
    if (auto* collider = getComponent<Collider>()) collider->setEnabled(false);
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setEnabled(false);
    if (auto* audio = getComponent<AudioSource>(); audio && !SFX.destroyClip.empty())
        audio->playOneShot(SFX.destroyClip);
    // The delay keeps the object's audio source alive while the clip plays.
    startRoutine(removeLater(ObjectRef(&gameObject()), kRemoveSeconds));
}

}  // namespace sky
