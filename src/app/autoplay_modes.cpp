// The bot's tutorial and free ride: the menus into each, the guides' taps, the rides to the
// take-off pads, the flights through the rings and the landings by a pad.
#include <string>

#include "app/autoplay.h"
#include "core/preference_keys.h"
#include "gameplay/tutorial_mode.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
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
// The way down to a pad: over a point far out on the runway's line, then along the line to low
// over the road before the pad, where RIDE drops the bike; lined up within these limits, else it
// goes round again. Low, since a bike that falls far lands sunk into the road, without grip.
constexpr float kApproachMetres = 650.0f, kApproachHeight = 30.0f;
constexpr float kDropMetres = 240.0f, kDropHeight = 6.0f;
constexpr float kFinalLeadShare = 0.3f;
constexpr glm::vec2 kFinalLeadMetres{30.0f, 100.0f};
constexpr float kOverPointMetres = 40.0f, kLinedUpMetres = 5.0f, kLinedUpDegrees = 15.0f;
constexpr float kDropWindowMetres = 60.0f;
// From the city the bike rides to the link road and down it to the Skyway.
constexpr glm::vec2 kCityLinkTop{250.0f, -100.0f}, kCityLinkFoot{250.0f, -330.0f};
constexpr float kOnLinkMetres = 10.0f;
// Off a runway's line by more than this, the bike first rides back onto it, at a point this far
// ahead along it.
constexpr float kOnLineMetres = 2.0f, kJoinLineMetres = 25.0f;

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

// Degrees from one heading on the map to another.
float degreesOff(const glm::vec2& from, const glm::vec2& to) {
    return glm::degrees(std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)));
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
    if (shown("Panels/TutorialComplete")) {
        const GameObject* holder = engine_.findWithTag("tutorialMode");
        const TutorialMode* tutorial = holder ? holder->getComponent<TutorialMode>() : nullptr;
        return finishPaid(tutorial ? tutorial->rewardPaid() : 0);
    }
    if (shown("Panels/Failed")) return giveUp("the tutorial failed");
    if (tapButton("Panels/TutorialBriefing/Ok") || tapGuide()) return hold({});
    // Between two steps the next one is on its way.
    if (shown("TutorialGuide/Dim") || shown("Controls/JetControls/Guide/Overlay/Dim"))
        return hold({});
    if (plan_.variant == BotVariant::Literal) return playTutorialLiterally();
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

// "Hold GO up the road onto the glowing pad": the race button held, the bike left to run
// straight up the road it starts on. "Fly straight on through the orange ring ahead": hands
// off. The guide's taps come first (above); nothing else is pressed.
// Told it missed the ring, it taps TRY AGAIN and flies straight on again. With noise its thumb
// presses and lets go of GO a reaction time late, as a player's does.
void AutoplayBot::playTutorialLiterally() {
    if (tapButton("Panels/MissedRing/TryAgain")) return;
    const bool riding = !flyingForm() && shown("Controls/MskControls");
    aimError();
    const Stick go = reactLate(Stick{nullptr, riding ? "w" : nullptr});
    holdOnly(go.steer, go.pitch);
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
        // At a ring it flies as in a career level, looking ahead with a human thumb.
        const GameObject* arrow = engine_.findWithTag("takeoffarrow");
        if (ring && arrow) return fly(*twin, *arrow);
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
            // Slowed down for the turn onto the link.
            const bool onLink = std::abs(at.x - kCityLinkTop.x) < kOnLinkMetres;
            const glm::vec2 to = onLink ? kCityLinkFoot : kCityLinkTop;
            return steerBikeTo(bike, {to.x, 0.0f, to.y}, !onLink);
        }
        if (over(engine_.find("World/Skyway/CityLink"), at) && at.z > kCityLinkFoot.y)
            return steerBikeTo(bike, {kCityLinkFoot.x, 0.0f, kCityLinkFoot.y}, false);
        if (joinRunwayLine(bike, pad)) return;
        return rideToZone(kPartWings);
    }
    if (!joinRunwayLine(bike, pad)) steerBikeTo(bike, pad.transform().position(), false);
}

// A bike off the runway's line (landed askew, say) rides at a point on the line a little ahead
// of it, slowed down to make the turn, and so comes onto the line heading along it; on the line
// it is left to ride on.
bool AutoplayBot::joinRunwayLine(GameObject& bike, const GameObject& pad) {
    const Transform& runway = pad.transform();
    const glm::vec3 along = runway.forward();
    const glm::vec3 from = bike.transform().position() - runway.position();
    const float ahead = glm::dot(from, along);
    const glm::vec3 side = from - along * ahead;
    if (glm::length(glm::vec2(side.x, side.z)) < kOnLineMetres) return false;
    // Slowed down to the speed at which it can make that turn.
    steerBikeTo(bike, runway.position() + along * (ahead + kJoinLineMetres), true);
    return true;
}

// Out to a point far out on the runway's line, then along the line towards the pad, coming down
// as it goes; lined up past the drop point (within a stretch after it) it presses RIDE, so that
// the bike lands on the road short of the pad, else it goes round again.
void AutoplayBot::flyToLanding(GameObject& form, const GameObject& pad) {
    // RIDE was pressed: the ground controls are back while the bike takes the jet's place.
    if (shown("Controls/MskControls")) return hold({});
    const Transform& runway = pad.transform();
    const glm::vec3 along = runway.forward();
    const Transform& at = form.transform();
    const glm::vec3 from = at.position() - runway.position();
    const float ahead = glm::dot(from, along);
    const glm::vec3 side = from - along * ahead;
    const glm::vec3 approach =
        runway.position() - along * kApproachMetres + glm::vec3(0, kApproachHeight, 0);
    const glm::vec3 toApproach = approach - at.position();
    if (waypoint_ == 0) {
        if (glm::length(glm::vec2(toApproach.x, toApproach.z)) < kOverPointMetres) waypoint_ = 1;
        return aimAtPoint(form, approach);
    }
    if (ahead > -kDropMetres) {
        // The bike goes on the way the jet moves: nose and path both along the road.
        const auto* body = form.getComponent<Rigidbody>();
        const glm::vec3 path = body ? body->velocity() : at.forward();
        const glm::vec2 road(along.x, along.z);
        const bool linedUp =
            glm::length(glm::vec2(side.x, side.z)) < kLinedUpMetres &&
            std::abs(degreesOff(glm::vec2(at.forward().x, at.forward().z), road)) <
                kLinedUpDegrees &&
            std::abs(degreesOff(glm::vec2(path.x, path.z), road)) < kLinedUpDegrees;
        if (linedUp && tapButton(kRide)) return hold({});
        if (ahead > -kDropMetres + kDropWindowMetres) {
            waypoint_ = 0;
            return aimAtPoint(form, approach);
        }
    }
    // A point on the line ahead, at the height for there: the jet comes onto the line and down.
    // The point draws nearer towards the drop, where the jet must be on the line itself.
    const float lead = glm::clamp(kFinalLeadShare * (-ahead - kDropMetres), kFinalLeadMetres.x,
                                  kFinalLeadMetres.y);
    const float on = ahead + lead;
    const float share =
        glm::clamp((-on - kDropMetres) / (kApproachMetres - kDropMetres), 0.0f, 1.0f);
    const float height = kDropHeight + share * (kApproachHeight - kDropHeight);
    aimAtPoint(form, runway.position() + along * on + glm::vec3(0, height, 0));
}

}  // namespace sky
