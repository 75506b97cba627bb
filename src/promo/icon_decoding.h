#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/bitmap.h"
#include "platform/time/routine.h"

namespace sky {

// A cached icon read and decoded away from the frame, for a routine to wait on. The wait is
// bounded: past `bound` it is over whatever the decoder does, and the icon counts as failed.
class IconDecoding : public Pollable {
public:
    IconDecoding(std::string path, std::size_t maxBytes, int maxSide,
                 std::chrono::milliseconds bound);
    bool ready() const override;
    // The picture; nothing, with the reason, when the file could not be read or decoded in time.
    std::optional<Bitmap> take(std::string& error);

    // The file's picture, decoded here: a PNG of at most maxBytes and maxSide a side, or nothing
    // with the reason.
    static std::optional<Bitmap> decodeFile(const std::string& path, std::size_t maxBytes,
                                            int maxSide, std::string& error);

private:
    // Shared with the decoding thread, which may outlive a wait that gave up on it.
    struct Result {
        std::atomic<bool> done{false};
        Bitmap image;
        std::string error;
    };
    std::shared_ptr<Result> result_ = std::make_shared<Result>();
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds bound_;
};

}  // namespace sky
