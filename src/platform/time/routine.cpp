/*
 * Runs coroutines whose waits stretch over frames. A routine and the routines it awaits share one
 * RoutineWait, which records the innermost suspended coroutine and what it waits for. WaitAwaiter
 * fills that record in, and runDue() checks it and resumes the routines that are due. Stopping
 * marks entries, and sweep() destroys stopped or finished ones once no routine is executing.
 * Coroutine frames come from a per-thread pool.
 */
#include "platform/time/routine.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <string>

#include "platform/core/logger.h"
#include "platform/time/time.h"

namespace sky {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished child passes control straight to its parent and makes it the one to resume next.
    // A root has no parent, so control returns to whoever resumed it, and sweep() later finds it
    // done.
    if (p.continuation) {
        p.wait->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

namespace {

// Freed frames kept by size, in steps of 64 bytes up to 4 KB, each list threaded through the
// frames it keeps; larger frames go straight to the heap. Frames are never handed back, so the
// pool holds as many as ever lived at once. Per thread, so that no lock is needed. The
// sanitizer build takes every frame from the heap, to keep seeing a frame used after its end.
class FramePool {
public:
    void* take(std::size_t size) {
        if (!pooled(size)) return ::operator new(size);
        Free*& head = lists_[bucket(size)];
        // Allocates the full step, not the size asked for, because the block may later serve a
        // larger frame from the same list.
        if (!head) return ::operator new(roundUp(size));
        Free* frame = head;
        head = frame->next;
        return frame;
    }
    void give(void* frame, std::size_t size) noexcept {
        if (!pooled(size)) {
            ::operator delete(frame);
            return;
        }
        // The size must be the one given to take(), as it selects the list. The link is written
        // over the start of the dead frame, so a kept frame needs no memory besides its own.
        Free*& head = lists_[bucket(size)];
        head = new (frame) Free{head};
    }

private:
    struct Free {
        Free* next;
    };
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kLargest = 4096;
    // Rounds up to whole steps: sizes 65 to 128 give bucket 2, that is 128 bytes. The largest,
    // 4096, gives 64, which is why lists_ has one element more than 4096 / 64.
    static std::size_t bucket(std::size_t size) { return (size + kStep - 1) / kStep; }
    static std::size_t roundUp(std::size_t size) { return bucket(size) * kStep; }
    static bool pooled(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
        (void)size;
        return false;
#else
        return size <= kLargest;
#endif
    }

    Free* lists_[kLargest / kStep + 1] = {};
};

FramePool& framePool() {
    thread_local FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return framePool().take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    framePool().give(frame, size);
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to find out its type. It goes no further than the log:
        // the routine ends, and a parent awaiting it continues as after a normal end.
        throw;
    } catch (const std::exception& e) {
        logError(std::string("a routine ended with an error: ") + e.what());
    } catch (...) {
        logError("a routine ended with an unknown error");
    }
}

std::coroutine_handle<> Routine::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = handle_.promise();
    // The child takes over the parent's wait record, so the scheduler sees one record however deep
    // the nesting. Returning the child's handle starts it at once, without a trip through the
    // scheduler.
    child.wait = parent.promise().wait;
    child.continuation = parent;
    child.wait->current = handle_;
    return handle_;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineWait& w = *h.promise().wait;
    const Time& t = w.scheduler->time();
    w.kind = kind;
    w.current = h;
    w.pollable = pollable;
    // NextFrame is due when the frame count exceeds this value, so such a routine can't resume
    // twice in one frame.
    w.frame = t.frameCount();
    // Stored as a point in time, not a countdown: a wait of 2 seconds begun at time 10 is due at
    // 12.
    if (kind == RoutineWait::Kind::Scaled) w.until = t.time() + seconds;
    if (kind == RoutineWait::Kind::Realtime) w.until = t.unscaledTime() + seconds;
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        e.root.destroy();
}

RoutineId RoutineScheduler::start(Routine routine, sky::Handle owner, std::uint32_t scope) {
    // release() hands the coroutine over to the scheduler, which from here on must destroy it. An
    // empty routine gives id 0 and no entry.
    Routine::Handle root = routine.release();
    if (!root) return 0;
    RoutineWait& w = root.promise().ownWait;
    w.scheduler = this;
    w.current = root;
    RoutineId id = nextId_++;
    entries_.push_back({id, root, owner, scope, false});
    // A routine runs at once up to its first wait, like a plain call.
    resume(entries_.size() - 1);
    // A routine without waits is finished already and goes here, so the id returned may belong to
    // one that no longer runs.
    sweep();
    return id;
}

// May be called from inside a routine, even to stop itself: the sweep then does nothing, and the
// frame is destroyed after the outermost resume has returned.
void RoutineScheduler::stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id) e.stopped = true;
    sweep();
}

void RoutineScheduler::stopOwnedBy(sky::Handle owner) {
    for (Entry& e : entries_)
        if (e.owner == owner) e.stopped = true;
    sweep();
}

void RoutineScheduler::stopScope(std::uint32_t scope) {
    for (Entry& e : entries_)
        if (e.scope == scope) e.stopped = true;
    sweep();
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    // A stopped routine that still awaits its sweep counts as ended.
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && !e.stopped && !e.root.done(); });
}

std::size_t RoutineScheduler::runningCount() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& e) { return !e.stopped && !e.root.done(); });
}

bool RoutineScheduler::isDue(const RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::None:
            // No wait has been recorded since the last resume, so nothing holds the routine back.
            return true;
        case RoutineWait::Kind::NextFrame:
            return time_.frameCount() > w.frame;
        case RoutineWait::Kind::Scaled:
            return time_.time() >= w.until - 1e-9;
        case RoutineWait::Kind::Realtime:
            return time_.unscaledTime() >= w.until - 1e-9;
        case RoutineWait::Kind::Poll:
            return w.pollable->ready();
    }
    return true;
}

void RoutineScheduler::resume(std::size_t index) {
    ++depth_;
    // This record lives in the coroutine's frame, not in entries_, so it stays valid if the
    // routine starts others and entries_ grows. depth_ keeps sweep() from destroying the frame
    // meanwhile.
    RoutineWait& w = entries_[index].root.promise().ownWait;
    // Cleared first, so that the old wait can't be taken for a new one; the next WaitAwaiter sets
    // it again.
    w.kind = RoutineWait::Kind::None;
    w.current.resume();
    --depth_;
}

void RoutineScheduler::runDue() {
    // Routines started during this phase have already run up to their first wait.
    const std::size_t count = entries_.size();
    // Goes by index because a resumed routine may append entries. None are erased while it runs,
    // so indices below count still mean the same routines.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.root.done() || !isDue(e.root.promise().ownWait)) continue;
        resume(i);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    // A frame that is executing, or that called into the scheduler, must not be destroyed; the
    // sweep at the end of the outermost call catches up.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) {
        if (!e.stopped && !e.root.done()) return false;
        e.root.destroy();
        return true;
    });
}

}  // namespace sky
