#pragma once

#include <chrono>

namespace sky {

// Keeps a window's frames to the display's rate where the swap does not wait for the display
// itself (vsync refused, or a driver such as SDL's offscreen one that has no display to wait
// for): after each swap it says how long to wait before the next frame begins. A swap that
// waited a good share of a frame is taken as vsync at work, and then nothing more is waited.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // `displayHz` at or below 0 (unknown) counts as 60.
    explicit FramePacer(double displayHz);

    std::chrono::nanoseconds period() const { return period_; }
    // `swapTook`: how long the swap just made lasted; `now`: when it returned.
    std::chrono::nanoseconds afterSwap(std::chrono::nanoseconds swapTook, Clock::time_point now);

private:
    std::chrono::nanoseconds period_;
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace sky
