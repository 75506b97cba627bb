#pragma once

#include <string>

#include "flight/effect_pool.h"
#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

class Rigidbody;

struct ActorParameters {
    float toughness = 0;
    float armor = 0;
    float damageFactor = 0;
};

struct ActorFX {
    TemplateRef damageFX;
    TemplateRef deactivateFX;
};

struct ActorAudio {
    std::string destroyClip;
};

// Something that can be shot or rammed to pieces: hard impacts and turret shots wear its
// toughness down, each hit pushing it and showing the damage effect, and a hit beyond what is
// left destroys it.
class Actor : public Component {
public:
    ActorParameters parameters;
    ActorFX VFX;
    ActorAudio SFX;
    ComponentRef<Rigidbody> actor;

    static constexpr std::size_t kDamageCopies = 3;
    static constexpr float kEffectSeconds = 3.0f, kRemoveSeconds = 2.0f;
    static constexpr float kPushRadius = 0.25f;

    void describe(Fields& f) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    void onCollisionEnter(const Collision& collision) override;

    void ReceiveDamage(float damage, const glm::vec3& position);
    void Destroy();
    bool destroyed() const { return destroyed_; }

private:
    EffectPool damageEffects_;
    ObjectRef wreck_;
    bool destroyed_ = false;
};

}  // namespace sky
