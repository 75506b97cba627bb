/*
 * Turns the vehicle's trigger contacts into XP, sound and on-screen praise. Entering a ring pays
 * and raises a flag that blocks further ring pay; leaving a trigger schedules the call that lowers
 * it and hides the message. Coins bypass that flag and are guarded by their own active state. Both
 * kinds of pay go to the stored balance first, and the two balance displays are refreshed
 * afterwards.
 */
#include "gameplay/stunts_count.h"

#include "gameplay/game_manager.h"

#include <chrono>

#include "core/xp_balance.h"
#include "gameplay/balance_display.h"
#include "gameplay/mode_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/physics/collider.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sky {

StuntsCount::StuntsCount()
    : praiseDraw_(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void StuntsCount::describe(Fields& f) {
    f("soundMasterAudioSource", soundMasterAudioSource);
    f("stuntCrossedMeassage", stuntCrossedMeassage);
    f("rewardOnStuntComplete", rewardOnStuntComplete, range(0, 1e6));
    f("scoreCountText", scoreCountText)("scoreEarninJetUi", scoreEarninJetUi);
    f("ohYeahClip", ohYeahClip)("coinPick", coinPick);
    f.method("unChecked", &StuntsCount::unChecked);
}

// Enabling the component again drops a praise period still in progress, so the next ring can pay
// at once.
void StuntsCount::onEnable() {
    isCheckpointCollected = false;
    showBalanceOn(scoreEarninJetUi);
}

void StuntsCount::onTriggerEnter(Collider& other) {
    // Behind an ending's panel the balance stays as the ending left it.
    if (levelIsOver()) return;
    GameObject& touched = other.gameObject();
    if (touched.compareTag("Stunt") && !isCheckpointCollected) payStunt();
    // A coin is hidden as it is picked: the vehicle's other colliders touching it in the same
    // step find it gone.
    if (touched.compareTag("coin") && touched.activeInHierarchy()) pickCoin(touched);
}

// Every exit, of any trigger, starts its own praise period.
void StuntsCount::onTriggerExit(Collider&) {
    // Exits at 0 s and 1 s call unChecked at 1.9 s and 2.9 s; leaving a coin counts as much as
    // leaving a ring.
    invoke("unChecked", &StuntsCount::unChecked, kPraiseSeconds);
}

void StuntsCount::payStunt() {
    logDebug("Stunt");
    // The distribution includes both bounds, hence the minus one: four messages give indices 0 to
    // 3.
    std::uniform_int_distribution<std::size_t> pick(0, descriptionStunts.size() - 1);
    if (GameObject* message = stuntCrossedMeassage.get()) {
        if (Text* text = message->getComponentInChildren<Text>(true))
            text->text = descriptionStunts[pick(praiseDraw_)];
        message->setActive(true);
    }
    addToBalance(Engine::current().prefs(), rewardOnStuntComplete);
    playSound(ohYeahClip);
    refreshBalances();
    isCheckpointCollected = true;
}

void StuntsCount::pickCoin(GameObject& coin) {
    coin.setActive(false);
    // The effect is looked up under the coin's parent, not under the coin, so hiding the coin does
    // not hide the effect with it.
    if (GameObject* effect = childOf(coin.parent(), 1)) effect->setActive(true);
    addToBalance(Engine::current().prefs(), kCoinReward);
    refreshBalances();
    playSound(coinPick);
}

// Both clips go through the one source on the master object, so each call replaces the clip set
// before. Without that object or its source the pay still goes through, silently.
void StuntsCount::playSound(const std::string& clip) {
    GameObject* master = soundMasterAudioSource.get();
    if (AudioSource* source = master ? master->getComponent<AudioSource>() : nullptr) {
        source->setClip(clip);
        source->play();
    }
}

void StuntsCount::refreshBalances() {
    showBalanceOn(scoreCountText);
    showBalanceOn(scoreEarninJetUi);
}

void StuntsCount::unChecked() {
    // This is the source on the component's own object, looked up separately from the master
    // source that playSound uses.
    if (AudioSource* own = getComponent<AudioSource>()) own->stop();
    show(stuntCrossedMeassage, false);
    isCheckpointCollected = false;
}

}  // namespace sky
