/*
 * Acts as a second finger beside the bot, one step at the end of a frame. A tap spans two frames:
 * tapAt puts the finger down and leaves a release pending, and the next endFrame lifts it and does
 * nothing else, so no second tap starts while one is down. The chances and waits are drawn from
 * one generator, so adding or reordering draws changes what a given seed plays.
 */
#include "app/clumsy_thumb.h"

#include <string_view>

#include "gameplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace sky {

namespace {

// Apart from the player's mouse, the script's, the bot's and the random player's fingers.
constexpr int kThumbFinger = 11;
constexpr const char* kGameplay = "Scifi Gameplay";
constexpr const char* kFly = "Controls/MskControls/Convert";
constexpr const char* kPauses[] = {"Controls/MskControls/Pause", "Controls/JetControls/Pause",
                                   "Controls/PropellerControls/Pause",
                                   "Controls/HeliControls/Pause"};
constexpr const char* kResume = "Panels/Paused/Resume";
constexpr double kSecondTapAfter = 0.15;
constexpr double kShortestPlay = 4.0, kLongestPlay = 15.0;
constexpr double kShortestPause = 0.3, kLongestPause = 2.0;

bool shownAt(Engine& engine, const char* path) {
    const GameObject* o = engine.find(path);
    return o && o->activeInHierarchy();
}

}  // namespace

ClumsyThumb::ClumsyThumb(Engine& engine, std::uint32_t seed) : engine_(engine), draw_(seed) {}

void ClumsyThumb::endFrame() {
    if (releasePending_) {
        engine_.ui().pointerUp(kThumbFinger, releaseAt_);
        releasePending_ = false;
        return;
    }
    // Unscaled, so that the waits below run on whatever the game's time scale is.
    const double now = engine_.time().unscaledTime();
    tapFades();
    // Fades are tapped in whichever scene runs; the rest belongs to the gameplay scene and waits
    // while a fade tap is still down.
    if (releasePending_ || engine_.activeScene().name() != kGameplay) return;
    holdThroughBriefing();
    if (levelIsOver()) return;
    doubleTapFly(now);
    if (!releasePending_) pauseAndResume(now);
}

// Until the riding controls show, the thumb is already on the throttle and a steering key.
void ClumsyThumb::holdThroughBriefing() {
    const bool briefing = !shownAt(engine_, "Controls/MskControls") && !levelIsOver() &&
                          !shownAt(engine_, "Controls/JetControls");
    // Only a change gets past here, so the steering key is drawn once per briefing and the key let
    // go is the one that was pressed.
    if (briefing == holding_) return;
    if (briefing) steer_ = std::bernoulli_distribution(0.5)(draw_) ? "a" : "d";
    Input& input = engine_.input();
    input.setHeld("w", briefing);
    input.setHeld(steer_, briefing);
    holding_ = briefing;
}

// An impatient finger taps the screen's middle once while a fade darkens it: the fade lets
// the tap through to whatever lies below.
void ClumsyThumb::tapFades() {
    bool fading = false;
    for (const UiElement& element : engine_.ui().elements())
        if (element.color.a > 0.0f && element.object->parent() &&
            element.object->parent()->name() == "FadeScreen")
            fading = true;
    if (!fading) {
        fadeTapped_ = false;
        return;
    }
    // The chance is drawn again each frame of the fade until it hits: after ten frames a tap has
    // come in about 65 of 100 fades.
    if (fadeTapped_ || !std::bernoulli_distribution(0.1)(draw_)) return;
    fadeTapped_ = true;
    tapAt(engine_.ui().screenSize() * 0.5f);
}

void ClumsyThumb::doubleTapFly(double now) {
    const GameObject* fly = engine_.find(kFly);
    const Button* button = fly ? fly->getComponent<Button>() : nullptr;
    const bool pressed = button && button->isPressed();
    // Only the moment of pressing counts; a button held for many frames sets up one second tap.
    if (pressed && !flyWasPressed_) {
        if (const Reach reach = engine_.ui().reach(*fly)) {
            // The place is kept now, since the button may have gone by then. Pressed at 20.00, it
            // is tapped again in the first free frame from 20.15 on.
            flyAt_ = reach.centre;
            secondFlyAt_ = now + kSecondTapAfter;
        }
    }
    flyWasPressed_ = pressed;
    if (secondFlyAt_ >= 0 && now >= secondFlyAt_) {
        secondFlyAt_ = -1.0;
        tapAt(flyAt_);
    }
}

void ClumsyThumb::pauseAndResume(double now) {
    const auto within = [&](double a, double b) {
        return now + std::uniform_real_distribution<double>(a, b)(draw_);
    };
    if (nextPause_ < 0) nextPause_ = within(kShortestPlay, kLongestPlay);
    if (resumeAt_ >= 0) {
        if (now < resumeAt_) return;
        // While the panel shows but its button cannot be tapped, the time stays set and the next
        // frame tries again. With no panel showing, the pause counts as over.
        if (shownAt(engine_, "Panels/Paused") && !tapPath(kResume)) return;
        resumeAt_ = -1.0;
        nextPause_ = within(kShortestPlay, kLongestPlay);
        return;
    }
    if (now < nextPause_) return;
    // The first pause button that can be tapped is taken. When none can, the due time stays in the
    // past and each later frame tries again.
    for (const char* pause : kPauses)
        if (tapPath(pause)) {
            resumeAt_ = within(kShortestPause, kLongestPause);
            return;
        }
}

bool ClumsyThumb::tapPath(const char* path) {
    const GameObject* o = engine_.find(path);
    const Button* button = o ? o->getComponent<Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    const Reach reach = engine_.ui().reach(*o);
    return reach && tapAt(reach.centre);
}

bool ClumsyThumb::tapAt(const glm::vec2& at) {
    releaseAt_ = at;
    engine_.ui().pointerDown(kThumbFinger, at);
    releasePending_ = true;
    return true;
}

void ClumsyThumb::release() {
    if (!holding_) return;
    engine_.input().setHeld("w", false);
    engine_.input().setHeld(steer_, false);
    holding_ = false;
}

}  // namespace sky
