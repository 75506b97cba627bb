#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace sky {

class GameObject;

// What the gameplay manager and the checkpoints ask of the mode being played (career, free
// ride or the tutorial), whichever it is: its object is found by its tag or by the manager's
// field, and this is all they know of it.
class ModeController {
public:
    // Shows the mode's checkpoints again and re-aims its arrow once the flying vehicle is out.
    virtual void activateLevelCheckPoints() = 0;
    // The end of a conversion into the flying form: the due checkpoint is shown and aimed at.
    virtual void activateLevelFirstCheckpoint() = 0;
    // The player's vehicle has passed the mode's current checkpoint.
    virtual void checkpointPassed() = 0;

protected:
    ~ModeController() = default;
};

// The mode controller among an object's components, or nullptr.
ModeController* modeControllerOn(GameObject* object);

// Small steps the mode controllers share on the objects the scene gives them; each does nothing
// where the scene left the reference empty.
void show(const ObjectRef& object, bool shown);
GameObject* childOf(GameObject* parent, int i);
// The displays keep their text on their first child.
void setChildText(const ObjectRef& display, const std::string& text);

// Entry `i` of an array the scene fills, or nothing when the scene has no such entry.
template <class T>
const T* entry(const std::vector<T>& items, int i) {
    return i >= 0 && std::size_t(i) < items.size() ? &items[i] : nullptr;
}

}  // namespace sky
