#include "platform/render/frame_fence.h"

#include <cstdint>

#include <epoxy/gl.h>

namespace sky {

namespace {

// Long enough for any frame; a GL that never signals (a lost context) must not hang the game.
constexpr std::uint64_t kLongestWait = 1'000'000'000;  // nanoseconds

}  // namespace

FrameFence::~FrameFence() {
    if (pending_) glDeleteSync(static_cast<GLsync>(pending_));
}

void FrameFence::afterSwap() {
    if (pending_) {
        auto fence = static_cast<GLsync>(pending_);
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWait);
        glDeleteSync(fence);
    }
    pending_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace sky
