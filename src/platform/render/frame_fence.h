#pragma once

namespace sky {

// At most one frame queued ahead of the GL: after each swap the frame is fenced, and the next
// swap first waits for the previous fence. A driver that queues frames (a software GL does)
// then holds no more than one in memory, and input shows on screen a frame later at worst,
// whatever the driver would allow. Needs the window's GL context current.
class FrameFence {
public:
    FrameFence() = default;
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;
    ~FrameFence();

    // Waits until the frame fenced at the last swap is drawn, then fences the one just swapped.
    void afterSwap();

private:
    void* pending_ = nullptr;  // the GL's fence of the frame before
};

}  // namespace sky
