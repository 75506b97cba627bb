#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace sky {

class Time;

// Named operations called after a delay, once or repeatedly, in scaled game time. A call is
// dropped when its component goes away; hiding the component's object does not stop it.
class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    // period < 0: once; period 0: every frame; otherwise every `period` seconds.
    void add(Handle owner, std::string_view name, std::function<void()> fn, float delay,
             float period);
    void cancel(Handle owner, std::string_view name);
    void cancelAll(Handle owner);
    bool pending(Handle owner, std::string_view name) const;
    std::size_t count() const { return calls_.size(); }

    // Calls everything due, earliest first; each call runs at most once per frame.
    void runDue();

private:
    struct Call {
        Handle owner;
        std::string name;
        std::function<void()> fn;
        double due;
        float period;
        bool cancelled;
    };
    const Time& time_;
    std::deque<Call> calls_;  // stable while a call adds calls
    std::vector<std::size_t> due_;
};

}  // namespace sky
