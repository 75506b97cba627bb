#include "gameplay/mode_controller.h"

#include "platform/core/game_object.h"

namespace sky {

ModeController* modeControllerOn(GameObject* object) {
    if (!object) return nullptr;
    for (std::size_t i = 0; i < object->componentCount(); ++i)
        if (auto* mode = dynamic_cast<ModeController*>(object->component(i))) return mode;
    return nullptr;
}

}  // namespace sky
