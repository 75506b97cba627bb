/*
 * Carries a component between its enabled and disabled states and ties its routines and delayed
 * calls to its handle. setEnabled and beginDestroy change a flag, then leave it to
 * refreshActiveEnabled to compare the outcome with the last known state, update the dispatcher and
 * call the matching hook. The routine and delayed-call methods forward to the current engine, so
 * one must exist.
 */
#include "platform/core/component.h"

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"

namespace sky {

Component::~Component() {
    // The dispatcher holds raw pointers, so a component still listed must leave before its memory
    // goes; once the engine has ended there is no dispatcher to leave.
    if (Engine::exists() && activeEnabled_) Engine::current().dispatcher().remove(*this);
    componentTable().remove(handle_);
}

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshActiveEnabled();
}

void Component::refreshActiveEnabled() {
    bool want = enabled_ && created_ && !destroyPending_ && owner_->activeInHierarchy();
    if (want == activeEnabled_) return;
    // Recorded before the hook runs, so a setEnabled call inside onEnable or onDisable compares
    // against the new state and is not lost.
    activeEnabled_ = want;
    Dispatcher& dispatcher = Engine::current().dispatcher();
    if (want) {
        dispatcher.add(*this);
        onEnable();
    } else {
        dispatcher.remove(*this);
        onDisable();
    }
}

void Component::beginDestroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    // With destroyPending_ set this can only disable, so onDisable comes before onDestroy.
    refreshActiveEnabled();
    if (created_) onDestroy();
}

RoutineId Component::startRoutine(Routine routine) {
    // An object that is not active runs no hooks, so it starts no routines either.
    if (!owner_->activeInHierarchy()) {
        logWarning("a routine was not started: " + owner_->path() + " is not active");
        return 0;
    }
    // Hiding or destroying the object stops it, so it needs no scene of its own.
    return Engine::current().routines().start(std::move(routine), handle_, 0);
}

void Component::stopRoutine(RoutineId id) {
    Engine::current().routines().stop(id);
}

void Component::stopAllRoutines() {
    Engine::current().routines().stopOwnedBy(handle_);
}

void Component::invoke(std::string_view name, std::function<void()> fn, float delay) {
    Engine::current().delayedCalls().add(handle_, name, std::move(fn), delay, -1.0f);
}

void Component::invokeRepeating(std::string_view name, std::function<void()> fn, float first,
                                float period) {
    Engine::current().delayedCalls().add(handle_, name, std::move(fn), first, period);
}

void Component::cancelInvoke(std::string_view name) {
    Engine::current().delayedCalls().cancel(handle_, name);
}

void Component::cancelInvoke() {
    Engine::current().delayedCalls().cancelAll(handle_);
}

bool Component::isInvoking(std::string_view name) const {
    return Engine::current().delayedCalls().pending(handle_, name);
}

}  // namespace sky
