/*
 * Aims its object at the target's current position on each update, with no easing.
 */
#include "gameplay/my_look_at.h"

#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void myLookAt::describe(Fields& f) {
    f("target", target);
}

void myLookAt::onUpdate() {
    if (GameObject* t = target.get()) transform().lookAt(t->transform().position());
}

}  // namespace sky
