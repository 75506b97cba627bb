/*
 * Switches its own object off when the hint does not apply: at start off the desktop, later once a
 * finger is seen.
 */
#include "menus/mouse_hint.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/device/device_services.h"
#include "platform/ui/ui_system.h"

namespace sky {

void MouseHint::onStart() {
    if (Engine::current().device().platform() != DevicePlatform::Desktop)
        gameObject().setActive(false);
}

void MouseHint::onUpdate() {
    if (Engine::current().ui().fingerSeen()) gameObject().setActive(false);
}

}  // namespace sky
