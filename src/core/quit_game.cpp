/*
 * Polls the back key on every update and asks the device service to quit.
 */
#include "core/quit_game.h"

#include "platform/core/engine.h"
#include "platform/device/device_services.h"
#include "platform/input/input.h"

namespace sky {

void QuitGame::onUpdate() {
    if (Engine::current().input().getKey("escape")) Engine::current().device().quit();
}

}  // namespace sky
