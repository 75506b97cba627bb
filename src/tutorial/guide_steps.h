#pragma once

#include "platform/core/component.h"

namespace sky {

class AudioSource;
class GameObject;

// What the two control guides do at each step: reveal a control with the indicator that points
// at it, stop or restart game time, play the cue, and hold or release the motorbike camera rig.
namespace guide {

// Shows or hides an object the scene may have left unset.
void show(const ObjectRef& object, bool shown);
// Game time stands still while a guide waits for a tap and runs at normal speed otherwise.
void pause();
void resume();
void playCue(AudioSource* source);
// The follow component of the motorbike camera rig on the object tagged "MainCamera".
void followVehicle(bool follow);
// The rigid body of the chosen ground vehicle (by "SelectedVehicleIndex") among `vehicles`.
void holdVehicle(const std::vector<ObjectRef>& vehicles, bool held);

}  // namespace guide

}  // namespace sky
