#include "gameplay/speed_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flight/take_off_steps.h"
#include "gameplay/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

const MotorbikeController* activeController(const std::vector<ObjectRef>& vehicles, int i) {
    if (i < 0 || std::size_t(i) >= vehicles.size()) return nullptr;
    const GameObject* v = vehicles[i].get();
    // An inactive vehicle counts as none, which lets the caller fall through from the flying twin
    // to the bike.
    return v && v->activeInHierarchy() ? v->getComponent<MotorbikeController>() : nullptr;
}

// What a take-off made from the chosen bike reads in the bike controller's units.
float takeOffSpeed(const std::vector<ObjectRef>& bikes, int i) {
    const GameObject* bike = i >= 0 && std::size_t(i) < bikes.size() ? bikes[i].get() : nullptr;
    const GameObject* flying = bike ? takeOffVehicleOf(*bike) : nullptr;
    const Rigidbody* body = flying ? flying->getComponent<Rigidbody>() : nullptr;
    return body ? glm::length(body->velocity()) * MotorbikeController::kSpeedFactor : 0.0f;
}

}  // namespace

void SpeedReadout::describe(Fields& f) {
    f("gm", gm)("value", value)("bar", bar)("fullScale", fullScale)("flyMark", flyMark);
}

// The flying twin when it is out, else the bike, else what a take-off made of the bike.
void SpeedReadout::onUpdate() {
    if (!gm) return;
    const MotorbikeController* rider = activeController(gm->jetBikes, gm->vehicleIndex());
    const MotorbikeController* bike =
        rider ? nullptr : activeController(gm->mskBikes, gm->vehicleIndex());
    if (!rider) rider = bike;
    showFlyMark(bike && !bike->parked);
    // Parked for a take-off the bike is held, whatever the assembly's lifts make of its body.
    const float speed = bike && bike->parked ? 0.0f
                        : rider              ? rider->speed
                                             : takeOffSpeed(gm->mskBikes, gm->vehicleIndex());
    if (bar) bar->fillAmount = fullScale > 0 ? std::clamp(speed / fullScale, 0.0f, 1.0f) : 0.0f;
    const int rounded = int(std::lround(speed));
    if (rounded == shown_) return;
    shown_ = rounded;
    if (value) value->text = std::to_string(rounded);
}

void SpeedReadout::showFlyMark(bool shown) {
    if (int(shown) == markShown_) return;
    markShown_ = int(shown);
    for (const ObjectRef& mark : flyMark)
        if (GameObject* m = mark.get()) m->setActive(shown);
}

}  // namespace sky
