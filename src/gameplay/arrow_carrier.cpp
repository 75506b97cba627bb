#include "gameplay/arrow_carrier.h"

#include "gameplay/my_look_at.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void ArrowCarrier::describe(Fields& f) {
    f("arrow", arrow)("rig", rig)("jets", jets)("target", target);
}

void ArrowCarrier::onStart() {
    if (!arrow || !target) return;
    if (myLookAt* look = arrow->getComponent<myLookAt>()) look->target = target;
}

// Onto a jet only while the arrow has a ring to show: FLY before any take-off in free ride shows
// none.
GameObject* ArrowCarrier::mount() const {
    if (rig && rig->activeInHierarchy()) return rig.get();
    const myLookAt* look = arrow->getComponent<myLookAt>();
    if (!look || !look->target || !look->target->activeInHierarchy()) return rig.get();
    for (const ObjectRef& jet : jets)
        if (jet && jet->activeInHierarchy()) return jet.get();
    return rig.get();
}

void ArrowCarrier::onLateUpdate() {
    GameObject* on = arrow ? mount() : nullptr;
    if (on && arrow->parent() != on) arrow->setParent(on, false);
}

}  // namespace sky
