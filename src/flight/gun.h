#pragma once

#include "flight/effect_pool.h"
#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sky {

class Camera;
class Image;

// A hitscan gun fired by "Fire1" at a fixed rate: a ray along the sight camera's forward axis;
// the crosshair turns red on a hit and white on a miss, and an impact effect shows at the hit.
class Gun : public Component {
public:
    float damage = 10;
    float range = 10000000;
    float fireRate = 15;
    ObjectRef muzzle;
    TemplateRef impactEffect;
    ComponentRef<Camera> fpsCamera;
    ComponentRef<Image> crossHair;
    float nextTimetoFire = 0;

    // Impact effects seen at once at most: at 15 shots a second and 2 s each.
    static constexpr std::size_t kImpactCopies = 30;
    static constexpr float kImpactSeconds = 2.0f;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;
    void Fire();

private:
    EffectPool impacts_;
};

}  // namespace sky
