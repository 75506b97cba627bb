#include "platform/render/frame_pacer.h"

namespace sky {

namespace {
constexpr double kUnknownRate = 60.0;
}  // namespace

FramePacer::FramePacer(double displayHz)
    : period_(std::chrono::nanoseconds(
          static_cast<long long>(1e9 / (displayHz > 0 ? displayHz : kUnknownRate)))) {}

std::chrono::nanoseconds FramePacer::afterSwap(std::chrono::nanoseconds swapTook,
                                               Clock::time_point now) {
    // The first frame, and a swap that waited, end where the next frame is counted from.
    if (!started_ || swapTook >= period_ / 4) {
        next_ = now;
        started_ = true;
        return std::chrono::nanoseconds(0);
    }
    next_ += period_;
    // A frame slower than the display starts the next at once, with no burst to catch up.
    if (next_ < now) next_ = now;
    return next_ - now;
}

}  // namespace sky
