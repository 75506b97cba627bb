/*
 * Holds timed calls and runs those that are due. Cancelling just marks a call; runDue() erases
 * marked ones at its end, so the indices in due_ stay right while callbacks add or cancel calls.
 */
#include "platform/time/delayed_calls.h"

#include <algorithm>

#include "platform/core/object_ref.h"
#include "platform/time/time.h"

namespace sky {

void DelayedCalls::add(Handle owner, std::string_view name, std::function<void()> fn, float delay,
                       float period) {
    calls_.push_back(
        {owner, std::string(name), std::move(fn), time_.time() + delay, period, false});
}

void DelayedCalls::cancel(Handle owner, std::string_view name) {
    for (Call& c : calls_)
        if (c.owner == owner && c.name == name) c.cancelled = true;
}

void DelayedCalls::cancelAll(Handle owner) {
    for (Call& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

bool DelayedCalls::pending(Handle owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && c.name == name;
    });
}

void DelayedCalls::runDue() {
    // The small margin lets a call run on time despite rounding in the sums.
    const double now = time_.time() + 1e-9;
    due_.clear();
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due_.push_back(i);
    // Earliest first, ties in the order the calls were added; std::sort, unlike stable_sort,
    // needs no buffer, so a frame with due calls allocates nothing.
    std::sort(due_.begin(), due_.end(), [this](std::size_t a, std::size_t b) {
        return calls_[a].due < calls_[b].due || (calls_[a].due == calls_[b].due && a < b);
    });
    // Calls added by a callback are not in due_, so they wait for the next runDue() even with no
    // delay.
    for (std::size_t i : due_) {
        // A call may add calls or cancel this one.
        if (calls_[i].cancelled || componentTable().get(calls_[i].owner) == nullptr) {
            calls_[i].cancelled = true;
            continue;
        }
        // Settled before fn runs, so that inside it a one-time call is no longer pending and a
        // repeating one can cancel itself.
        if (calls_[i].period < 0) {
            calls_[i].cancelled = true;
        } else {
            // Missed periods are dropped: due at 1.0 with period 0.5, a call run at 1.2 is next
            // due at 1.5, but one run at 3.0 just after 3.0. Period 0 likewise comes due again in
            // the next frame.
            calls_[i].due = std::max(calls_[i].due + calls_[i].period, time_.time() + 1e-6);
        }
        calls_[i].fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace sky
