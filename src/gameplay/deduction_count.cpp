/*
 * Turns the player vehicle's collisions and water contacts into XP costs or a failed level. A
 * collision passes the guards in onCollisionEnter and goes to charge, which takes the amount from
 * the stored balance or, if it cannot, ends the run through the GameManager. Water goes to
 * fallIntoWater, which ends the run whatever the balance. Both paths ask levelIsOver first, so the
 * ending that came first stands.
 */
#include "gameplay/deduction_count.h"

#include <string>

#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "gameplay/balance_display.h"
#include "gameplay/game_manager.h"
#include "gameplay/mode_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/device/device_services.h"
#include "platform/packages/motorbike_camera.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

Engine& engine() {
    return Engine::current();
}

void failLevel(GameManager* gm, const std::string& why) {
    if (gm) {
        gm->levelFailed(why);
    } else {
        logError("DeductionCount: no active \"gameManager\" object carries a GameManager");
    }
}

}  // namespace

void DeductionCount::describe(Fields& f) {
    f("earningJetUI", earningJetUI)("earningImage", earningImage)("deductionImage", deductionImage);
    f("amount", amount, range(0, 1e6));
}

void DeductionCount::onCollisionEnter(const Collision& collision) {
    if (iscollision || engine().prefs().getInt(prefkeys::SelectedMode) == kModeTutorial) return;
    // Behind an ending's panel what the vehicle meets neither costs XP nor fails it again.
    if (levelIsOver()) return;
    if (collision.compareTag("TrafficCar") || collision.compareTag("Untagged")) charge();
    engine().startSceneRoutine(turnOff(this, deductionImage));
}

void DeductionCount::charge() {
    // The balance is tried before anything is shown: a refused payment fails the level and
    // returns, so no pop-up claims a cost that was not paid.
    if (!deductFromBalance(engine().prefs(), amount)) {
        engine().device().vibrate();
        refreshBalances();
        unpaid_ = true;
        failLevel(sceneGameManager(), kUnpaidReason);
        iscollision = true;
        return;
    }
    // Child 1 of the pop-up carries the figure, which is written before the pop-up is shown.
    if (GameObject* amountText = childOf(deductionImage.get(), 1))
        if (Text* text = amountText->getComponent<Text>()) text->text = formatXp(amount);
    refreshBalances();
    show(deductionImage, true);
    iscollision = true;
    engine().device().vibrate();
}

void DeductionCount::refreshBalances() {
    showBalanceOn(earningImage);
    showBalanceOn(earningJetUI);
}

void DeductionCount::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("water") || Isfailed) return;
    if (levelIsOver()) return;
    fallIntoWater();
}

void DeductionCount::fallIntoWater() {
    if (GameObject* flyControl = engine().findWithTag("FlyControl")) flyControl->setActive(false);
    if (GameObject* camera = engine().findWithTag("MainCamera"))
        if (auto* rig = camera->getComponent<MotorbikeCamera>()) rig->setEnabled(false);
    // The order matters: levelFailed sets the time scale to 0, so the 0.5 must be written after it
    // or the fall would freeze.
    failLevel(sceneGameManager(), kWaterReason);
    engine().time().timeScale = kWaterTimeScale;
    Isfailed = true;
}

// The pop-up belongs to the scene, not to the vehicle: it goes also when a crash took the
// vehicle away meanwhile.
Routine DeductionCount::turnOff(ComponentRef<DeductionCount> self, ObjectRef popUp) {
    // Counted from the routine's start, the pop-up goes after 1 s and the flag clears after 1 + 1
    // = 2 s.
    co_await wait(kPopUpSeconds);
    show(popUp, false);
    co_await wait(kPopUpSeconds);
    if (self) self->iscollision = false;
}

}  // namespace sky
