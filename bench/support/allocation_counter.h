#pragma once

// Replaces the global allocator to count allocations; include in exactly one file of a
// benchmark program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/engine.h"

namespace bench {
inline std::atomic<long> allocations{0};
inline long allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

// Runs whole frames of 1/60 s for the benchmark and reports how many allocations each made.
inline void framesCountingAllocations(sky::Engine& engine, benchmark::State& state) {
    const long before = allocationCount();
    for (auto _ : state)
        engine.frame(1.0f / 60.0f);
    state.counters["allocations_per_frame"] =
        double(allocationCount() - before) / double(state.iterations());
}
}  // namespace bench

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
