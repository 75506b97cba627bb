/*
 * Steps through CheckpointsList one entry at a time. Start hides the listed checkpoints and puts
 * up the first; each activation then raises CheckpointId and either swaps in the next entry or
 * ends the chain. The event subscription moves together with CurrentCheckpoint.
 */
#include "gameplay/checkpoint_controller.h"

#include "platform/core/game_object.h"
#include "platform/scene/fields.h"

namespace sky {

void CheckpointController::describe(Fields& f) {
    f("CheckpointsList", CheckpointsList)("Arrow", Arrow)("CurrentCheckpoint", CurrentCheckpoint);
    f("CheckpointId", CheckpointId);
    f.method("CheckpointActivated", &CheckpointController::CheckpointActivated);
}

void CheckpointController::onStart() {
    for (auto& checkpoint : CheckpointsList)
        if (checkpoint) checkpoint->gameObject().setActive(false);
    CheckpointId = 0;
    if (!CheckpointsList.empty() && CheckpointsList.front())
        SetCurrentCheckpoint(*CheckpointsList.front());
}

void CheckpointController::onDestroy() {
    // The handler captures this, so leaving it subscribed would let a later activation call into a
    // destroyed controller.
    if (CurrentCheckpoint) CurrentCheckpoint->CheckpointActivated.remove(*this);
}

void CheckpointController::releaseCurrent() {
    if (!CurrentCheckpoint) return;
    CurrentCheckpoint->gameObject().setActive(false);
    CurrentCheckpoint->CheckpointActivated.remove(*this);
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint& checkpoint) {
    // Must run before the reassignment: it hides and unsubscribes whatever CurrentCheckpoint still
    // refers to.
    releaseCurrent();
    CurrentCheckpoint = &checkpoint;
    checkpoint.CheckpointActivated.add(*this, [this] { CheckpointActivated(); });
    if (Arrow) Arrow->Target = &checkpoint.gameObject();
    checkpoint.gameObject().setActive(true);
}

void CheckpointController::CheckpointActivated() {
    ++CheckpointId;
    // With three entries, the third activation makes the id 3, which ends the chain; an empty slot
    // ends it too.
    if (CheckpointId < int(CheckpointsList.size()) && CheckpointsList[CheckpointId]) {
        SetCurrentCheckpoint(*CheckpointsList[CheckpointId]);
        return;
    }
    releaseCurrent();
    CurrentCheckpoint = ComponentRef<Checkpoint>();
    if (Arrow) Arrow->gameObject().setActive(false);
}

}  // namespace sky
