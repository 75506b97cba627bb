#include "flight/gun.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

namespace sky {

namespace {

constexpr Color kRed{1, 0, 0, 1};

}  // namespace

void Gun::describe(Fields& f) {
    f("damage", damage)("range", range, sky::range(0, 1e9));
    f("fireRate", fireRate, sky::range(0.01, 1000));
    // The gun cannot work without its sight, its flash and its impact effect. The crosshair
    // belongs to the scene's flight controls: a flying vehicle made from a template in a
    // scene without them still flies and fires.
    f("muzzle", muzzle, kRequired)("impactEffect", impactEffect, kRequired);
    f("fpsCamera", fpsCamera, kRequired)("crossHair", crossHair);
    f("nextTimetoFire", nextTimetoFire);
    f.method("Fire", &Gun::Fire);
}

void Gun::onStart() {
    impacts_.fill(impactEffect, kImpactCopies);
}

void Gun::onDestroy() {
    // The copies were made without a parent, so they would not go away with the gun's own object.
    impacts_.clear();
}

void Gun::onUpdate() {
    impacts_.update();
    Engine& engine = Engine::current();
    const float now = float(engine.time().time());
    if (engine.input().getButton("Fire1") && now >= nextTimetoFire) {
        // At 15 shots a second the next one is due about 0.067 s later.
        nextTimetoFire = now + 1.0f / fireRate;
        Fire();
    }
}

void Gun::Fire() {
    if (GameObject* flash = muzzle.get()) {
        // Switching off first makes a flash that is still active start again.
        flash->setActive(false);
        flash->setActive(true);
    }
    const Camera* sight = fpsCamera.get();
    if (!sight) return;
    const Transform& eye = sight->transform();
    const auto hit = Engine::current().physics().raycast(eye.position(), eye.forward(), range);
    if (Image* cross = crossHair.get()) cross->color = hit ? kRed : Color::white();
    if (hit) impacts_.show(hit->point, Transform::lookRotation(hit->normal), kImpactSeconds);
}

}  // namespace sky
