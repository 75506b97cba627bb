/*
 * Carries advert answers from whatever thread gives them to the game's frame, through a locked
 * queue and a flag, and names the banner positions.
 */
#include "platform/ads/ad_network.h"

namespace sky {

void AdNetwork::takeAnswers(std::vector<AdNetworkAnswer>& into) {
    into.clear();
    // The frame's usual case, with nothing to take, takes no lock.
    if (!answered_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(answersMutex_);
    // The caller's emptied vector becomes the new queue, so its memory is used again.
    into.swap(answers_);
    // Cleared while the lock is held: done later, it could wipe out the mark of an answer just
    // queued, which would then lie unnoticed.
    answered_.store(false, std::memory_order_release);
}

void AdNetwork::answer(AdAnswer answer, AdFormat format) {
    std::lock_guard lock(answersMutex_);
    answers_.push_back({answer, format});
    answered_.store(true, std::memory_order_release);
}

const char* bannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return "top";
        case BannerPosition::TopLeft:
            return "top left";
        case BannerPosition::TopRight:
            return "top right";
        case BannerPosition::Bottom:
            return "bottom";
        case BannerPosition::BottomLeft:
            return "bottom left";
        case BannerPosition::BottomRight:
            return "bottom right";
        case BannerPosition::Center:
            return "center";
        case BannerPosition::BottomCentered:
            return "bottom centred";
    }
    return "?";
}

}  // namespace sky
