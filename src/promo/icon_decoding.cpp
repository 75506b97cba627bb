/*
 * Decodes an icon on a detached thread and passes the outcome back through a shared Result. The
 * thread fills in the image and error first and sets done last.
 */
#include "promo/icon_decoding.h"

#include "platform/net/data_files.h"
#include "platform/time/background_work.h"

namespace sky {

IconDecoding::IconDecoding(std::string path, std::size_t maxBytes, int maxSide,
                           std::chrono::milliseconds bound)
    : deadline_(std::chrono::steady_clock::now() + bound), bound_(bound) {
    // Captures the shared result and not this, so the thread may finish after the IconDecoding is
    // gone.
    startDetached([result = result_, path = std::move(path), maxBytes, maxSide] {
        std::string error;
        std::optional<Bitmap> image = decodeFile(path, maxBytes, maxSide, error);
        if (image) result->image = std::move(*image);
        result->error = std::move(error);
        // Pairs with the acquire loads: a reader that sees done also sees the image and error.
        result->done.store(true, std::memory_order_release);
    });
}

bool IconDecoding::ready() const {
    return result_->done.load(std::memory_order_acquire) ||
           std::chrono::steady_clock::now() >= deadline_;
}

std::optional<Bitmap> IconDecoding::take(std::string& error) {
    // Asks done rather than the deadline, so a decode that ends slightly late still counts. Never
    // waits: call it once ready() is true, and only once, as the picture is moved out.
    if (!result_->done.load(std::memory_order_acquire)) {
        error = "not decoded within " + std::to_string(bound_.count()) + " ms";
        return std::nullopt;
    }
    if (result_->image.empty()) {
        error = result_->error;
        return std::nullopt;
    }
    return std::move(result_->image);
}

std::optional<Bitmap> IconDecoding::decodeFile(const std::string& path, std::size_t maxBytes,
                                               int maxSide, std::string& error) {
    std::optional<std::string> bytes = readFileUpTo(path, maxBytes);
    if (!bytes) {
        error = "missing, unreadable or larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    Bitmap image = decodePng(*bytes, maxSide, error);
    if (image.empty()) return std::nullopt;
    return image;
}

}  // namespace sky
