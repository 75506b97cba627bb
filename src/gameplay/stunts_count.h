#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/component.h"

namespace sky {

// On the player's vehicle: riding or flying through a stunt ring pays the stunt reward with a
// random praise message and a cheer, once per praise period; touching a coin pays 2 XP with a
// chime.
class StuntsCount : public Component {
public:
    static constexpr int kCoinReward = 2;
    // After the vehicle leaves a trigger, the praise clears this many seconds later.
    static constexpr float kPraiseSeconds = 1.9f;

    ObjectRef soundMasterAudioSource;
    ObjectRef stuntCrossedMeassage;
    int rewardOnStuntComplete = 0;
    ObjectRef scoreCountText;
    ObjectRef scoreEarninJetUi;

private:
    // A stunt was paid and the praise is showing; no further stunt pays until it is cleared.
    bool isCheckpointCollected = false;

public:
    std::string ohYeahClip;
    std::string coinPick;

private:
    static constexpr std::array<const char*, 4> descriptionStunts = {
        "WOW..!! Nice Stunt", "Superb Stunt..!! Get More", "Great.!! You Look Nice Rider",
        "Oh Yeah!! Go for more"};

public:
    StuntsCount();
    void describe(Fields& f) override;
    void onEnable() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void unChecked();

    bool praising() const { return isCheckpointCollected; }
    static const auto& praiseMessages() { return descriptionStunts; }
    // Pins the draws of the praise messages (they are seeded from the clock otherwise).
    void seedPraise(std::uint32_t seed) { praiseDraw_.seed(seed); }

private:
    void payStunt();
    void pickCoin(GameObject& coin);
    void playSound(const std::string& clip);
    void refreshBalances();

    std::mt19937 praiseDraw_;
};

}  // namespace sky
