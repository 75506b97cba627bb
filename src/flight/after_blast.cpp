/*
 * Ends a crashed level with a routine started whenever the component is enabled, which slows the
 * engine's clock, reports the failure to the scene's GameManager if there is one, then stops time
 * and silences the sound.
 */
#include "flight/after_blast.h"

#include "gameplay/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace sky {

namespace {

constexpr const char* kCrashReason = "You crashed.";
constexpr float kBeforeSlowing = 0.25f, kSlowScale = 0.2f, kSlowSeconds = 0.8f;

}  // namespace

void AfterBlast::onEnable() {
    startRoutine(slowMotion());
}

Routine AfterBlast::slowMotion() {
    Engine& engine = Engine::current();
    if (GameObject* o = engine.findWithTag("mskCanvas"))
        if (auto* canvas = o->getComponent<Canvas>()) canvas->sortOrder = 0;
    co_await wait(kBeforeSlowing);
    engine.time().timeScale = kSlowScale;
    co_await wait(kSlowSeconds);
    if (GameManager* manager = sceneGameManager()) manager->levelFailed(kCrashReason);
    // Comes after the last wait, because game time no longer advances at scale 0.
    engine.time().timeScale = 0;
    engine.audio().setMasterVolume(0);
}

}  // namespace sky
