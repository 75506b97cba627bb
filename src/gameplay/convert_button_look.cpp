/*
 * Polls the button on the same object every update and reacts only when its interactable state
 * changes. Waking restores full alpha and adds a pulse and a chime; falling asleep only dims.
 */
#include "gameplay/convert_button_look.h"

#include "platform/anim/tween_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace sky {

void ConvertButtonLook::describe(Fields& f) {
    f("label", label)("edge", edge)("asleepAlpha", asleepAlpha)("pulse", pulse);
    f("pulseSeconds", pulseSeconds);
}

void ConvertButtonLook::onStart() {
    const Button* button = getComponent<Button>();
    // Sets the look directly, so a button that is already interactable at the start neither pulses
    // nor chimes.
    look(button && button->interactable);
}

void ConvertButtonLook::onUpdate() {
    const Button* button = getComponent<Button>();
    const bool awake = button && button->interactable;
    // Without this test the pulse and chime would restart on every update while awake.
    if (awake == awake_) return;
    look(awake);
    if (!awake) return;
    Engine::current()
        .tweens()
        .punchScale(gameObject(), glm::vec3(pulse, pulse, 0), pulseSeconds)
        .ignoreTimeScale();
    if (AudioSource* chime = getComponent<AudioSource>()) chime->play();
}

void ConvertButtonLook::look(bool awake) {
    awake_ = awake;
    const float alpha = awake ? 1.0f : asleepAlpha;
    if (label) label->color.a = alpha;
    if (edge) edge->color.a = alpha;
}

}  // namespace sky
