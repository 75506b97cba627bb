#pragma once

#include <cstdint>
#include <vector>

namespace sky {

class Component;

// The lists of enabled, active components the frame loop visits for each hook, in the order
// they became enabled. Leaving a list blanks the slot; lists are compacted after each pass, so
// hooks may enable and disable components freely.
class Dispatcher {
public:
    void add(Component& c);
    void remove(Component& c);

    // onStart for every component enabled since the last call, then it joins its hook lists.
    void runStarts();
    void runPhysicsSteps() { run(0, &Component_onPhysicsStep); }
    void runUpdates() { run(1, &Component_onUpdate); }
    void runLateUpdates() { run(2, &Component_onLateUpdate); }

    std::size_t count(int list) const;

private:
    static constexpr int kStartList = 3;
    static void Component_onPhysicsStep(Component& c);
    static void Component_onUpdate(Component& c);
    static void Component_onLateUpdate(Component& c);

    void run(int list, void (*hook)(Component&));
    void insert(int list, Component& c);
    void erase(int list, Component& c);
    void compact(int list);
    void joinHookLists(Component& c);

    std::vector<Component*> lists_[4];
    std::size_t holes_[4] = {};
    int running_[4] = {};
};

}  // namespace sky
