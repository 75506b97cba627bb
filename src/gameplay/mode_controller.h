#pragma once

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

}  // namespace sky
