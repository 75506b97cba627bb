#include "gameplay/ignore.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace sky {

void Ignore::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Stunt")) return;
    other.setEnabled(false);
    // Run by the scene, not by this object: the vehicle may be hidden (a conversion) within the
    // 2 s, and the ring must come back all the same.
    Engine::current().startSceneRoutine(enabledCollder(&other));
}

Routine Ignore::enabledCollder(ComponentRef<Collider> _other) {
    co_await wait(kSeconds);
    if (_other) _other->setEnabled(true);
}

}  // namespace sky
