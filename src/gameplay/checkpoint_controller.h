#pragma once

#include <vector>

#include "gameplay/checkpoint.h"
#include "gameplay/look_at_target_controller.h"
#include "platform/core/component.h"

namespace sky {

// Runs a chain of checkpoints in list order: only the current one is shown, the arrow points
// at it, and entering it moves on to the next; after the last the arrow is hidden.
class CheckpointController : public Component {
public:
    std::vector<ComponentRef<Checkpoint>> CheckpointsList;
    ComponentRef<LookAtTargetController> Arrow;
    ComponentRef<Checkpoint> CurrentCheckpoint;
    int CheckpointId = 0;

    void describe(Fields& f) override;
    void onStart() override;
    void onDestroy() override;

    void SetCurrentCheckpoint(Checkpoint& checkpoint);
    void CheckpointActivated();

private:
    void releaseCurrent();
};

}  // namespace sky
