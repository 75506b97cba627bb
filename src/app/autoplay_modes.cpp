// The bot's tutorial and free ride: the menus into each, the guides' taps, the rides to the
// take-off pads, the flights through the rings and the landings by a pad.
#include <string>

#include "app/autoplay.h"
#include "core/preference_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"

namespace sky {

namespace {

namespace keys = prefkeys;

constexpr const char* kGuides[] = {"TutorialGuide", "Controls/JetControls/Guide/Overlay"};
constexpr const char* kTutorialRing = "Modes/TutorialMode/Checkpoint";
constexpr const char* kCircuit = "FreeRide/Circuit";
constexpr const char* kRide = "Controls/JetControls/ToBike";
constexpr int kLaps = 2;
// A mode button the panel still shows switched off this long after it opened cannot be chosen.
constexpr double kModePanelSeconds = 1.0;
// The way down to a pad: over a point far out on the runway's line, then low over the road
// before it, where RIDE drops the bike; lined up within these limits, else it goes round again.
constexpr float kApproachMetres = 450.0f, kApproachHeight = 30.0f;
constexpr float kDropMetres = 240.0f, kDropHeight = 16.0f;
constexpr float kOverPointMetres = 40.0f, kLinedUpMetres = 6.0f, kLinedUpDegrees = 25.0f;
// From the city the bike rides to the link road and down it to the Skyway.
constexpr glm::vec2 kCityLinkTop{250.0f, -100.0f}, kCityLinkFoot{250.0f, -330.0f};
constexpr float kOnLinkMetres = 10.0f;

struct PadGround {
    const char* pad;
    std::initializer_list<const char*> grounds;  // the land a bike rides from to the pad
};
const PadGround kPads[] = {
    {"TakeOffPads/Plaza",
     {"World/Skyway/SkywayGround", "World/Skyway/CityLink", "World/NeonCity/CityGround"}},
    {"TakeOffPads/TutorialRow", {"World/TutorialRow/TutorialGround"}},
};

bool over(const GameObject* ground, const glm::vec3& at) {
    if (!ground) return false;
    const glm::vec3 c = ground->transform().position(),
                    half = ground->transform().lossyScale() / 2.0f;
    return std::abs(at.x - c.x) <= half.x && std::abs(at.z - c.z) <= half.z;
}

// A pad takes off once: its zone's trigger stays off after.
bool spent(const GameObject& pad) {
    const auto* box = pad.getComponent<BoxCollider>();
    return !box || !box->enabled();
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// PLAY, the mode's card, and for free ride the garage's Play with vehicle 0 and its wings.
void AutoplayBot::walkModeMenus(const std::string& scene) {
    const bool tutorial = plan_.mode == AutoplayPlan::Mode::tutorial;
    if (scene == "Main Menu") {
        if (tapButton("Canvas/PrivacyPolicy/Box/Accept")) return;
        const std::string card =
            tutorial ? "Canvas/ModePanel/Tutorial" : "Canvas/ModePanel/FreeRide";
        if (!shown("Canvas/ModePanel")) {
            modePanelSince_ = -1;
            tapButton("Canvas/MainMenuPanel/Next");
            return;
        }
        if (modePanelSince_ < 0) modePanelSince_ = engine_.time().unscaledTime();
        if (tapButton(card)) return;
        if (engine_.time().unscaledTime() - modePanelSince_ > kModePanelSeconds)
            giveUp(tutorial ? "the tutorial is done: the mode selection has switched it off"
                            : "free ride opens once the tutorial is done");
    } else if (scene == "ScifiGarage" && !tutorial) {
        if (engine_.time().time() - sceneSince_ >= kGarageSettleSeconds) tapButton("Canvas/Play");
    }
}

// Taps the control a guide points at, then its closing message. An indicator that differs by
// control scheme shows the one of the chosen scheme among its children.
bool AutoplayBot::tapGuide() {
    for (const std::string guide : kGuides) {
        GameObject* g = engine_.find(guide);
        if (!g || !g->activeInHierarchy()) continue;
        for (std::size_t k = 0; k < g->childCount(); ++k) {
            const GameObject* step = g->child(k);
            if (!step->activeSelf() || !endsWith(step->name(), "Indicator")) continue;
            if (tapButton(step->path())) return true;
            for (std::size_t v = 0; v < step->childCount(); ++v)
                if (step->child(v)->activeSelf() && tapButton(step->child(v)->path())) return true;
        }
        if (tapButton(guide + "/Message/Ok")) return true;
    }
    return false;
}

// The briefing, every step of both guides, the ride up Tutorial Row to its pad and the flight
// through the ring beyond it; the completion panel ends the run.
void AutoplayBot::playTutorial() {
    PreferenceStore& prefs = engine_.prefs();
    if (shown("Panels/TutorialComplete")) {
        const int balance = prefs.getInt(keys::TotalEarning);
        return finish(true, "reward=" + std::to_string(balance - startBalance_) +
                                " balance=" + std::to_string(balance));
    }
    if (shown("Panels/Failed")) return giveUp("the tutorial failed");
    if (tapButton("Panels/TutorialBriefing/Ok") || tapGuide()) return hold({});
    // Between two steps the next one is on its way.
    if (shown("TutorialGuide/Dim") || shown("Controls/JetControls/Guide/Overlay/Dim"))
        return hold({});
    if (GameObject* jet = flyingForm()) {
        const GameObject* ring = engine_.find(kTutorialRing);
        if (!ring) return giveUp("the tutorial has no ring");
        return flyAircraft(*jet, ring->transform().position() - jet->transform().up() * kJetMiddle);
    }
    GameObject* bike = engine_.find("Bikes/Bike0");
    const GameObject* pad = engine_.find("TakeOffPads/TutorialRow");
    if (!bike || !pad) return giveUp("the tutorial has no bike or no pad");
    rideToPad(*bike, *pad);
}

// A lap is over when the circuit's last ring goes and none shows.
void AutoplayBot::countLaps() {
    const GameObject* circuit = engine_.find(kCircuit);
    if (!circuit) return;
    int showing = -1;
    for (std::size_t k = 0; k < circuit->childCount(); ++k)
        if (circuit->child(k)->activeSelf()) showing = int(k);
    if (showing < 0 && ringShown_ == int(circuit->childCount()) - 1) ++laps_;
    ringShown_ = showing;
}

// Rides from the start to the pad of its land and takes off there, which shows the circuit's
// first ring. The circuit's rings are laid for the jet that FLY makes, which turns far more
// tightly than the jet of a take-off: the bot turns the take-off's jet back into the bike at
// once with RIDE and flies the circuit on FLY's jet. After the lap it lands by the other pad
// (a pad takes off once) with RIDE and takes off there for the second lap. A start with no pad
// on its land converts by FLY and flies over to one.
void AutoplayBot::playFree() {
    if (shown("Panels/Failed")) return giveUp("the ride failed");
    countLaps();
    if (laps_ >= kLaps) return finish(true, "laps=" + std::to_string(laps_));
    GameObject* bike = engine_.find("Bikes/Bike0");
    GameObject* twin = engine_.find("Jets/Jet0");
    const GameObject* circuit = engine_.find(kCircuit);
    if (!bike || !twin || !circuit) return giveUp("free ride has no bike, jet or circuit");
    const GameObject* ring = ringShown_ >= 0 ? circuit->child(std::size_t(ringShown_)) : nullptr;
    if (twin->activeInHierarchy()) {
        waypoint_ = ring ? 0 : waypoint_;
        if (ring) return aimAtPoint(*twin, ring->transform().position());
        const GameObject* pad = freePad();
        if (!pad) return giveUp("both take-off pads are spent");
        return flyToLanding(*twin, *pad);
    }
    if (flyingForm()) {
        if (!tapButton(kRide)) hold({});
        return;
    }
    if (!bike->activeInHierarchy() || !shown("Controls/MskControls")) return hold({});
    if (!ring) {
        const glm::vec3 at = bike->transform().position();
        for (const PadGround& p : kPads) {
            const GameObject* pad = engine_.find(p.pad);
            if (!pad || spent(*pad)) continue;
            for (const char* ground : p.grounds)
                if (over(engine_.find(ground), at)) return rideToPad(*bike, *pad);
        }
    }
    ride();
}

// The first of the pads that has not taken off yet.
const GameObject* AutoplayBot::freePad() const {
    for (const PadGround& p : kPads)
        if (const GameObject* pad = engine_.find(p.pad); pad && !spent(*pad)) return pad;
    return nullptr;
}

void AutoplayBot::aimAtPoint(GameObject& jet, const glm::vec3& point) {
    const Transform& at = jet.transform();
    const Stick stick = reactLate(aimAt(jet, point - (at.position() + at.up() * kJetMiddle)));
    holdOnly(stick.steer, stick.pitch);
}

// Straight up the road onto the pad ahead; from the city by the link road to the Skyway first,
// and onto the plaza's runway lined up with it.
void AutoplayBot::rideToPad(GameObject& bike, const GameObject& pad) {
    // From the take-off's black screen on, the cut-scene has the bike: hands off.
    if (!shown("Controls/MskControls")) return hold({});
    if (pad.path() == "TakeOffPads/Plaza") {
        const glm::vec3 at = bike.transform().position();
        if (over(engine_.find("World/NeonCity/CityGround"), at) &&
            !over(engine_.find("World/Skyway/CityLink"), at)) {
            const bool onLink = std::abs(at.x - kCityLinkTop.x) < kOnLinkMetres;
            const glm::vec2 to = onLink ? kCityLinkFoot : kCityLinkTop;
            return steerBikeTo(bike, {to.x, 0.0f, to.y}, false);
        }
        if (over(engine_.find("World/Skyway/CityLink"), at) && at.z > kCityLinkFoot.y)
            return steerBikeTo(bike, {kCityLinkFoot.x, 0.0f, kCityLinkFoot.y}, false);
        return rideToZone(kPartWings);
    }
    steerBikeTo(bike, pad.transform().position(), false);
}

// Out over the runway's line, then low along it towards the pad; lined up past the drop point it
// presses RIDE, so that the bike lands on the road short of the pad.
void AutoplayBot::flyToLanding(GameObject& form, const GameObject& pad) {
    // RIDE was pressed: the ground controls are back while the bike takes the jet's place.
    if (shown("Controls/MskControls")) return hold({});
    const Transform& runway = pad.transform();
    const glm::vec3 along = runway.forward();
    const glm::vec3 points[] = {
        runway.position() - along * kApproachMetres + glm::vec3(0, kApproachHeight, 0),
        runway.position() - along * kDropMetres + glm::vec3(0, kDropHeight, 0)};
    const Transform& at = form.transform();
    const glm::vec3 here = at.position();
    const glm::vec3 to = points[waypoint_] - here;
    if (waypoint_ == 0 && glm::length(glm::vec2(to.x, to.z)) < kOverPointMetres) waypoint_ = 1;
    const glm::vec3 fromDrop = here - points[1];
    if (waypoint_ == 1 && glm::dot(fromDrop, along) > 0) {
        const glm::vec3 side = fromDrop - along * glm::dot(fromDrop, along);
        const glm::vec2 heading(at.forward().x, at.forward().z);
        const float off = glm::degrees(std::acos(glm::clamp(
            glm::dot(glm::normalize(heading), glm::normalize(glm::vec2(along.x, along.z))), -1.0f,
            1.0f)));
        if (glm::length(glm::vec2(side.x, side.z)) < kLinedUpMetres && off < kLinedUpDegrees &&
            tapButton(kRide))
            return hold({});
        waypoint_ = 0;
    }
    aimAtPoint(form, points[waypoint_]);
}

}  // namespace sky
