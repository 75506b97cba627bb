/*
 * Keeps one list per frame hook plus a start queue, and calls the components in them. add sends a
 * component to the start queue until it has been started, and after that straight to the hook
 * lists its mask names. Each component stores its index in each list, so erase blanks the slot
 * without a search, and compact closes the gaps when no pass is running on that list.
 */
#include "platform/core/dispatcher.h"

#include "platform/core/component.h"

namespace sky {

void Dispatcher::Component_onPhysicsStep(Component& c) {
    c.onPhysicsStep();
}
void Dispatcher::Component_onUpdate(Component& c) {
    c.onUpdate();
}
void Dispatcher::Component_onLateUpdate(Component& c) {
    c.onLateUpdate();
}

void Dispatcher::add(Component& c) {
    if (c.started_) {
        joinHookLists(c);
    } else {
        c.awaitingStart_ = true;
        insert(kStartList, c);
    }
}

void Dispatcher::remove(Component& c) {
    for (int list = 0; list < 4; ++list)
        erase(list, c);
    c.awaitingStart_ = false;
}

void Dispatcher::joinHookLists(Component& c) {
    for (int list = 0; list < kDispatchedHookCount; ++list)
        if (c.hooks_ & (1 << list)) insert(list, c);
}

void Dispatcher::insert(int list, Component& c) {
    std::int32_t& slot = c.dispatchSlot_[list];
    // A component already listed keeps its place, so joining twice, as when onStart disables and
    // re-enables its own component, does not make its hook run twice.
    if (slot >= 0) return;
    slot = std::int32_t(lists_[list].size());
    lists_[list].push_back(&c);
}

void Dispatcher::erase(int list, Component& c) {
    std::int32_t& slot = c.dispatchSlot_[list];
    if (slot < 0) return;
    lists_[list][slot] = nullptr;
    slot = -1;
    // Five holes in a list of ten are enough to compact it below; four are not.
    ++holes_[list];
    // Compacting walks the whole list, so it waits until holes fill half of it: removing every
    // component of a scene stays linear in their number.
    if (running_[list] == 0 && holes_[list] * 2 >= lists_[list].size()) compact(list);
}

void Dispatcher::compact(int list) {
    if (holes_[list] == 0) return;
    std::vector<Component*>& v = lists_[list];
    std::size_t out = 0;
    for (Component* c : v) {
        if (c == nullptr) continue;
        c->dispatchSlot_[list] = std::int32_t(out);
        v[out++] = c;
    }
    v.resize(out);
    holes_[list] = 0;
}

void Dispatcher::run(int list, void (*hook)(Component&)) {
    // Components that join during the pass wait for the next frame.
    ++running_[list];
    // The list may grow during a hook and move its storage, so the pass uses indexes, not
    // iterators.
    const std::size_t count = lists_[list].size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = lists_[list][i]) hook(*c);
    --running_[list];
    if (running_[list] == 0) compact(list);
}

void Dispatcher::runStarts() {
    // Components enabled by another's onStart start in the same pass.
    std::vector<Component*>& queue = lists_[kStartList];
    ++running_[kStartList];
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Component* c = queue[i];
        if (c == nullptr) continue;
        queue[i] = nullptr;
        c->dispatchSlot_[kStartList] = -1;
        c->awaitingStart_ = false;
        c->started_ = true;
        c->onStart();
        // onStart may disable its own component, which must then stay out of the hook lists;
        // enabling it later goes through add.
        if (c->activeEnabled_) joinHookLists(*c);
    }
    --running_[kStartList];
    queue.clear();
    holes_[kStartList] = 0;
}

std::size_t Dispatcher::count(int list) const {
    std::size_t n = 0;
    for (Component* c : lists_[list])
        n += c != nullptr;
    return n;
}

}  // namespace sky
