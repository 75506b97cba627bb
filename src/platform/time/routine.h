#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace sky {

class Time;
class RoutineScheduler;
using RoutineId = std::uint32_t;

// Something a routine can wait on until it reports ready (a web request, say). Polled once per
// frame on the main thread.
class Pollable {
public:
    virtual ~Pollable() = default;
    virtual bool ready() const = 0;
};

// What the outermost routine of a chain is waiting for; lives in that routine's frame, so waits
// allocate nothing.
struct RoutineWait {
    enum class Kind { None, NextFrame, Scaled, Realtime, Poll };
    Kind kind = Kind::None;
    double until = 0.0;
    const Pollable* pollable = nullptr;
    long frame = 0;
    std::coroutine_handle<> current;
    RoutineScheduler* scheduler = nullptr;
};

// A C++20 coroutine run across frames by the scheduler: co_await wait(s), nextFrame(),
// waitRealtime(s), waitUntil(pollable) or another Routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait ownWait;
        RoutineWait* wait = &ownWait;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Routine frames come from a pool, so that starting one in a running scene (a loading
        // panel's lights, a pulse, a fade) allocates nothing once a frame of that size was freed.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    // Awaiting a routine runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0.0;
    const Pollable* pollable = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits in scaled game time: stops while the time scale is 0.
inline WaitAwaiter wait(float seconds) {
    return {RoutineWait::Kind::Scaled, seconds};
}
inline WaitAwaiter waitRealtime(float seconds) {
    return {RoutineWait::Kind::Realtime, seconds};
}
inline WaitAwaiter nextFrame() {
    return {RoutineWait::Kind::NextFrame};
}
inline WaitAwaiter waitUntil(const Pollable& p) {
    return {RoutineWait::Kind::Poll, 0.0, &p};
}

// Runs every started routine once its wait is over, in start order, during the frame's routine
// phase. Stopping only marks a routine; its frame is freed when no routine is executing, so a
// routine may stop itself or hide its own object safely.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // owner: the component whose deactivation stops it; scope: the scene it belongs to.
    RoutineId start(Routine routine, sky::Handle owner, std::uint32_t scope);
    void stop(RoutineId id);
    void stopOwnedBy(sky::Handle owner);
    void stopScope(std::uint32_t scope);
    bool isRunning(RoutineId id) const;
    std::size_t runningCount() const;

    void runDue();

    const Time& time() const { return time_; }

private:
    struct Entry {
        RoutineId id;
        Routine::Handle root;
        sky::Handle owner;
        std::uint32_t scope;
        bool stopped;
    };
    bool isDue(const RoutineWait& w) const;
    void resume(std::size_t index);
    void sweep();

    const Time& time_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace sky
