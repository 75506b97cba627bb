/*
 * Keeps a ring of hidden template copies and lends them out in turn. fill creates them, both show
 * overloads go through take, which picks the slot and sets its hide time, and update hides
 * whatever has run out.
 */
#include "flight/effect_pool.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/instantiate.h"

namespace sky {

void EffectPool::fill(const TemplateRef& effect, std::size_t count, GameObject* parent) {
    clear();
    if (!effect) return;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* copy = instantiate(effect, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
        if (!copy) return;  // a broken template is logged once and leaves the pool empty
        copy->setActive(false);
        slots_.push_back({ObjectRef(copy), 0.0});
    }
}

GameObject* EffectPool::take(float seconds) {
    // One full turn at most; an empty pool never enters the loop, so the modulo below never
    // divides by zero.
    for (std::size_t tried = 0; tried < slots_.size(); ++tried) {
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % slots_.size();
        GameObject* o = slot.object.get();
        // A copy can be destroyed from outside, for instance along with its parent; its slot is
        // then passed over.
        if (!o) continue;
        // Shown again from the start: its particles and sounds restart.
        o->setActive(false);
        slot.hideAt = Engine::current().time().time() + seconds;
        return o;
    }
    return nullptr;
}

GameObject* EffectPool::show(const glm::vec3& position, const glm::quat& rotation, float seconds) {
    GameObject* o = take(seconds);
    if (!o) return nullptr;
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    o->setActive(true);
    return o;
}

GameObject* EffectPool::show(float seconds) {
    GameObject* o = take(seconds);
    if (o) o->setActive(true);
    return o;
}

void EffectPool::update() {
    const double now = Engine::current().time().time();
    for (Slot& slot : slots_)
        if (GameObject* o = slot.object.get(); o && o->activeSelf() && now >= slot.hideAt)
            o->setActive(false);
}

void EffectPool::clear() {
    for (Slot& slot : slots_)
        if (GameObject* o = slot.object.get()) Engine::current().destroy(*o);
    slots_.clear();
    // Without this reset, a smaller refill could leave next_ past the end of slots_.
    next_ = 0;
}

}  // namespace sky
