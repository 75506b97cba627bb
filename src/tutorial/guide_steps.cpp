/*
 * Carries out the actions shared by the two guides on the current engine: visibility, time scale,
 * cue, camera rig and vehicle body. The functions keep no state of their own. An unset object or
 * source, or an absent camera or component, is skipped silently; only a missing vehicle is logged.
 */
#include "tutorial/guide_steps.h"

#include <string>

#include "core/preference_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/packages/motorbike_camera_follow.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"

namespace sky::guide {

void show(const ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

void pause() {
    Engine::current().time().timeScale = 0;
}

void resume() {
    Engine::current().time().timeScale = 1;
}

void playCue(AudioSource* source) {
    if (source) source->play();
}

void followVehicle(bool follow) {
    if (GameObject* camera = Engine::current().findWithTag("MainCamera"))
        if (auto* rig = camera->getComponent<MotorbikeCameraFollow>()) rig->setEnabled(follow);
}

void holdVehicle(const std::vector<ObjectRef>& vehicles, bool held) {
    const int i = Engine::current().prefs().getInt(prefkeys::SelectedVehicleIndex);
    // The range tests come before the element is read: with 3 vehicles, index 3 or -1 ends in the
    // log line.
    if (i < 0 || std::size_t(i) >= vehicles.size() || !vehicles[i]) {
        logError("Tutorial: the scene has no vehicle " + std::to_string(i));
        return;
    }
    if (auto* body = vehicles[i]->getComponent<Rigidbody>()) body->setKinematic(held);
}

}  // namespace sky::guide
