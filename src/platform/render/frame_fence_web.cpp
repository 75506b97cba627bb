#include "platform/render/frame_fence.h"

namespace sky {

// The browser paces the page's frames itself (one animation callback a displayed frame), and
// WebGL may not block on a fence: no frame is ever left fenced.
FrameFence::~FrameFence() = default;

void FrameFence::afterSwap() {
    pending_ = nullptr;
}

}  // namespace sky
