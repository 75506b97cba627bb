#include "app/autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "core/preference_keys.h"
#include "core/xp_balance.h"
#include "flight/helicopter_controller.h"
#include "flight/plane_movement.h"
#include "gameplay/career_mode.h"
#include "gameplay/deduction_count.h"
#include "gameplay/my_look_at.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/packages/motorbike_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace sky {

// Counts the contacts of a vehicle with the scenery: anything solid but the ground and the
// vehicle's own other form. The last thing touched, the ground too, is what a crash hit.
class ContactCounter : public Component {
public:
    // The bot's own count and the last thing touched: they outlive a crashed vehicle.
    int* hits = nullptr;
    std::string* lastHit = nullptr;
    void onCollisionEnter(const Collision& c) override {
        if (c.compareTag("Player") || !hits || !lastHit) return;
        if (c.compareTag("floor")) {
            *lastHit = "the ground";
            return;
        }
        ++*hits;
        if (c.gameObject) *lastHit = c.gameObject->path();
    }
    void onTriggerEnter(Collider& other) override {
        if (lastHit && other.gameObject().compareTag("water")) *lastHit = "the sea";
    }
};

namespace {

namespace keys = prefkeys;

// Pointer 9 is a finger of its own, apart from the player's mouse.
constexpr int kBotFinger = 9;
// Headings within this many degrees count as on course.
constexpr float kAimTolerance = 2.0f;
constexpr const char* kSteerKeys[] = {"a", "d", "w", "s", "up", "down", "left", "right"};
constexpr float kStuckMetres = 8.0f;
constexpr double kEscapeSeconds = 1.5;
constexpr float kCommitMetres = 10.0f;
constexpr float kComeRoundMetres = 45.0f, kComeRoundDegrees = 60.0f;
// With noise: the largest aiming errors (degrees) and how long one lasts.
constexpr float kTurnError = 5.0f, kClimbError = 3.0f;
constexpr double kNoiseSpell = 0.5;
constexpr float kCarefulMetres = 60.0f;
// With noise the bot looks this far ahead (seconds of flight) for scenery; a face turned down
// by more than this (the sine) hangs overhead.
constexpr float kLookAheadSeconds = 1.5f, kOverhead = 0.5f;
// The foreseen flight goes in these steps (seconds), and is looked along every few metres.
constexpr float kForeseeStep = 0.02f, kCastMetres = 3.0f;
constexpr std::size_t kForeseenSteps = std::size_t(kLookAheadSeconds / kForeseeStep);
// A ring is flown through within this of its middle, and the next shows once the jet is this
// far past it.
constexpr float kRingOpening = 4.0f, kPastRingMetres = 4.0f;
// The garage's button of each part kind, the lock it shows while the vehicle does not own the
// part, and the family of its owned-part keys.
constexpr const char* kPartButtons[] = {"Canvas/WingsButton", "Canvas/PropellerButton",
                                        "Canvas/RotorButton"};
constexpr const char* kPartLocks[] = {"WingsLock", "PropellerLock", "RotorLock"};
constexpr std::string_view kPartFamilies[] = {keys::WingsFamily, keys::PropellerFamily,
                                              keys::HeliFamily};
// The ride to a take-off zone: headings within this many degrees go straight on, and the bike
// is lined up this far before a runway's way in.
constexpr float kRideTolerance = 3.0f;
constexpr float kLineUpMetres = 30.0f;
constexpr float kCornerDegrees = 35.0f, kCornerSpeed = 12.0f;
// The aircraft: it rolls until its wings' lift points where the nose must go and pulls, banks
// at most kMaxBank, pushes for a ring a little below, and climbs or dives at most so steeply
// (the nose leading the path by up to kMaxNose). Low down, or with a ring close by and well off
// the nose, it flies straight on first.
constexpr float kBankTolerance = 3.0f, kMaxBank = 70.0f;
constexpr float kRollLeadSeconds = 0.15f, kPitchTolerance = 1.0f, kSlipLead = 0.5f;
constexpr float kMaxClimb = 25.0f, kMaxDive = 25.0f, kMaxNose = 30.0f, kPathCatchUp = 0.5f;
constexpr float kLowMetres = 10.0f, kLowClimb = 8.0f, kPlaneComeRoundMetres = 40.0f;
// A way behind the aircraft is turned to on a level bank while its nose is within about 44°
// of level (this sine of it): pushed round, the half loop down ends on the ground.
constexpr float kLevelTurnNoseRise = 0.7f;
// The aircraft looks this far ahead along its path (and along the ground under it) for
// scenery, and turns aside from it.
constexpr float kPlaneLookAheadSeconds = 0.75f, kDodgeMetres = 100.0f;
constexpr float kDodgeDegrees[] = {45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f};
// The throttle (a fraction of the slider) for cruising; it closes for a tight turn or a ring
// close ahead.
constexpr float kCruiseThrottle = 0.6f, kThrottleSlack = 0.05f;
constexpr float kTightTurnDegrees = 45.0f, kSlowForRingMetres = 60.0f;
// The helicopter looks this far ahead on its way for anything solid, and climbs over it.
constexpr float kHeliLookAheadSeconds = 3.0f, kLookAheadMetres = 8.0f, kLookAheadRadius = 2.0f;
// A ring is flown at straight from within kApproachDegrees of the line the course takes
// through it, or from closer than kStraightInMetres; else by way of a point on that line.
constexpr float kApproachDegrees = 35.0f, kStraightInMetres = 12.0f, kLeadInMetres = 20.0f;
// On the runway it waits for the speed at which the wings carry it.
constexpr float kFlyingSpeed = 22.0f, kRunwayHeight = 3.0f;
// The helicopter turns towards the ring before it flies on, and holds its height by the engine.
constexpr float kHeliHeadingTolerance = 4.0f, kHeliForwardDegrees = 25.0f;
constexpr float kHeliClimbPerMetre = 0.5f, kHeliClimb = 5.0f, kHeliClimbSlack = 0.2f;
constexpr float kHeliLevelMetres = 4.0f, kHeliFarMetres = 40.0f;
// Scenery at least this tall counts as a building.
constexpr float kBuildingMetres = 10.0f;
// A level the grid still shows locked this long after the screen opened cannot be picked.
constexpr double kLevelGridSeconds = 2.0;
// --bot water looks this far round the bike, in these steps, for where the ground gives way to
// the sea, and rides on past the shore; the way must be clear of scenery a bike's width across.
constexpr int kSeaHeadings = 16;
constexpr float kSeaSearchMetres = 400.0f, kSeaStepMetres = 4.0f, kPastShoreMetres = 30.0f;
constexpr float kWayRadius = 0.8f, kWayHeight = 1.2f, kLookDownFrom = 30.0f;

// -1, 0 or 1 for the key held of a pair.
float keyAxis(const char* held, std::string_view minus, std::string_view plus) {
    return !held ? 0.0f : held == plus ? 1.0f : held == minus ? -1.0f : 0.0f;
}

float approachValue(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

float degreesBetween(const glm::vec2& from, const glm::vec2& to) {
    float a = std::atan2(to.x, to.y) - std::atan2(from.x, from.y);
    while (a > glm::pi<float>())
        a -= 2 * glm::pi<float>();
    while (a < -glm::pi<float>())
        a += 2 * glm::pi<float>();
    return glm::degrees(a);
}

// Where the aircraft's nose should point to fly at `aim` (from the plane to the ring).
glm::vec3 noseWanted(const Transform& at, const glm::vec3& velocity, const glm::vec3& aim) {
    const glm::vec3 nose = at.forward();
    const float speed = glm::length(velocity);
    const float far = std::max(glm::length(glm::vec2(aim.x, aim.z)), 1.0f);
    float wantPath = glm::clamp(glm::degrees(std::atan2(aim.y, far)), -kMaxDive, kMaxClimb);
    if (at.position().y < kLowMetres) wantPath = std::max(wantPath, kLowClimb);
    const float path =
        glm::degrees(std::asin(glm::clamp(velocity.y / std::max(speed, 1.0f), -1.0f, 1.0f)));
    // The nose goes above the path wanted while the plane sinks below it, and below while it rises.
    const float lead =
        glm::radians(glm::clamp(wantPath + kPathCatchUp * (wantPath - path), -kMaxDive, kMaxNose));
    // Low down it climbs straight ahead first: a turn costs height. A ring close by and well off
    // the nose lies inside the turning circle: it flies on and comes round from further off.
    const float ringTurn = degreesBetween({nose.x, nose.z}, {aim.x, aim.z});
    const bool low = at.position().y < kLowMetres ||
                     (far < kPlaneComeRoundMetres && std::abs(ringTurn) > kComeRoundDegrees);
    const float ahead = std::max(glm::length(glm::vec2(nose.x, nose.z)), 0.01f);
    const glm::vec2 heading =
        low ? glm::vec2(nose.x, nose.z) / ahead : glm::vec2(aim.x, aim.z) / far;
    const glm::vec3 course(heading.x * std::cos(lead), std::sin(lead), heading.y * std::cos(lead));
    // The plane slips: its path lags its nose, so the nose leads the course by the slip.
    const glm::vec3 going = speed > 1.0f ? velocity / speed : nose;
    return glm::normalize(course + kSlipLead * (course - going));
}

// Where to fly for a ring: straight at it from along the line the course takes through it,
// else first to a point on that line before it, so as to come in as the course does.
glm::vec3 approachTo(const glm::vec3& centre, const glm::vec3& through, const glm::vec3& from) {
    const glm::vec3 back = from - centre;
    const float metres = glm::length(back);
    if (metres < kStraightInMetres ||
        glm::dot(back, -through) > metres * std::cos(glm::radians(kApproachDegrees)))
        return centre;
    return centre - through * glm::clamp(metres * 0.5f, kLeadInMetres, 2 * kLeadInMetres);
}

}  // namespace

std::optional<BotVariant> AutoplayPlan::parseVariant(const std::string& name) {
    if (name == "crash") return BotVariant::Crash;
    if (name == "water") return BotVariant::Water;
    if (name == "literal") return BotVariant::Literal;
    if (name == "clumsy") return BotVariant::Clumsy;
    return std::nullopt;
}

std::optional<AutoplayPlan> AutoplayPlan::parse(const std::string& text) {
    if (text == "tutorial" || text == "free") {
        AutoplayPlan plan;
        plan.mode = text == "free" ? Mode::free : Mode::tutorial;
        return plan;
    }
    const std::string prefix = "career:";
    if (!text.starts_with(prefix)) return std::nullopt;
    int level = 0;
    const char* begin = text.data() + prefix.size();
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(begin, end, level);
    if (ec != std::errc() || at != end || level < 1 || level > kCareerLevelCount)
        return std::nullopt;
    AutoplayPlan plan;
    plan.careerLevel = level;
    return plan;
}

std::string AutoplayPlan::name() const {
    if (mode == Mode::tutorial) return "mode=tutorial";
    if (mode == Mode::free) return "mode=free";
    return "mode=career level=" + std::to_string(careerLevel);
}

std::string AutoplayPlan::goal() const {
    if (mode == Mode::tutorial) return "the tutorial";
    if (mode == Mode::free) return "the second lap";
    return "the level";
}

double AutoplayPlan::giveUpSeconds() const {
    return mode == Mode::free ? 600.0 : 300.0;
}

// The part asked for is the one stored when the bot starts (--set-pref PartAttached=N).
AutoplayBot::AutoplayBot(Engine& engine, AutoplayPlan plan)
    : engine_(engine), plan_(plan), noise_(plan.noiseSeed.value_or(0)) {
    const int part = engine_.prefs().getInt(keys::PartAttached);
    wantedPart_ = part >= kPartWings && part <= kPartRotor ? part : kPartWings;
}

// The mode selection picks the plan's mode, the garage opens (owning vehicle 0 with its wings)
// and plays it with the part asked for fitted when the vehicle owns that part, with the wings
// otherwise, and the level selection starts the level.
void AutoplayBot::prepare() {
    PreferenceStore& prefs = engine_.prefs();
    prefs.setInt(keys::SelectedMode, plan_.mode == AutoplayPlan::Mode::tutorial ? 0
                                     : plan_.mode == AutoplayPlan::Mode::free   ? 1
                                                                                : 2);
    prefs.setInt(keys::familyKey(keys::VehicleFamily, 0), 1);
    prefs.setInt(keys::familyKey(keys::WingsFamily, 0), 1);
    const bool owned = prefs.getInt(keys::familyKey(kPartFamilies[wantedPart_], 0)) == 1;
    prefs.setInt(keys::PartAttached, owned ? wantedPart_ : kPartWings);
    prefs.setInt(keys::SelectedVehicleIndex, 0);
    prefs.setInt(keys::Vehicle, 0);
    prefs.setInt(keys::SelectedLevelNumber, plan_.careerLevel);
}

bool AutoplayBot::shown(const char* path) const {
    GameObject* o = engine_.find(path);
    return o && o->activeInHierarchy();
}

bool AutoplayBot::tapButton(const std::string& path) {
    GameObject* o = engine_.find(path);
    const Button* button = o ? o->getComponent<Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    return tap(path.c_str());
}

// A finger presses only what it can reach: on screen, clear of the notch, on top.
bool AutoplayBot::tap(const char* path) {
    GameObject* o = engine_.find(path);
    if (!o) return false;
    const Reach reach = engine_.ui().reach(*o);
    if (!reach) return false;
    releaseAt_ = reach.centre;
    engine_.ui().pointerDown(kBotFinger, releaseAt_);
    releasePending_ = true;
    return true;
}

void AutoplayBot::holdOnly(const char* a, const char* b) {
    hold({a, b});
}

void AutoplayBot::hold(std::initializer_list<const char*> held) {
    Input& input = engine_.input();
    for (const char* key : kSteerKeys) {
        const std::string_view k = key;
        input.setHeld(
            key, std::any_of(held.begin(), held.end(), [k](const char* h) { return h && k == h; }));
    }
}

void AutoplayBot::finish(bool succeeded, const std::string& detail) {
    finished_ = true;
    succeeded_ = succeeded;
    holdOnly(nullptr, nullptr);
    const bool saved = engine_.prefs().persistent();
    std::printf("result: %s %s %s hits=%d escapes=%d seconds=%.1f%s\n",
                succeeded ? "completed" : "failed", plan_.name().c_str(), detail.c_str(), hits(),
                escapes_, engine_.time().time(), saved ? "" : " saved=no");
    std::fflush(stdout);
    if (!saved)
        std::fprintf(stderr,
                     "skyshift: the progress of this run is not saved: the preference "
                     "store %s cannot be written\n",
                     engine_.prefs().path().c_str());
    // Unscaled, so that a slowed or paused end screen still ends the run.
    quitAt_ = engine_.time().unscaledTime() + plan_.holdSeconds;
    if (plan_.holdSeconds <= 0) engine_.requestQuit();
}

// What the level paid, not the change of the balance, which another copy of the game may have
// earned into meanwhile.
void AutoplayBot::finishPaid(int reward) {
    finish(true, "reward=" + std::to_string(reward) +
                     " balance=" + std::to_string(readBalance(engine_.prefs())));
}

void AutoplayBot::giveUp(const std::string& reason) {
    if (!finished_) finish(false, "reason=\"" + reason + "\"");
}

void AutoplayBot::ride() {
    holdOnly("w", nullptr);
    GameObject* convert = engine_.find("Controls/MskControls/Convert");
    Button* button = convert ? convert->getComponent<Button>() : nullptr;
    if (button && button->interactable) tap("Controls/MskControls/Convert");
}

// Checked once a second: a flying jet covers many metres in that time unless a wall holds it.
bool AutoplayBot::stuck(const GameObject& jet) {
    const double now = engine_.time().time();
    if (now < escapeUntil_) return true;
    if (now - lastPlaceTime_ < 1.0) return false;
    const glm::vec3 here = jet.transform().position();
    const bool held = lastPlaceTime_ >= 0 && glm::distance(here, lastPlace_) < kStuckMetres;
    lastPlace_ = here;
    lastPlaceTime_ = now;
    if (held) {
        escapeUntil_ = now + kEscapeSeconds;
        ++escapes_;
    }
    return held;
}

int AutoplayBot::fittedPart() const {
    return engine_.prefs().getInt(keys::PartAttached);
}

// The bike rides to the zone of its part: lined up behind the runway's way in and on through
// it for the propeller, onto the helipad and to a stop there for the rotor, whose LIFT OFF
// button then starts the take-off. The keys go once the cut-scene has the bike.
void AutoplayBot::rideToZone(int part) {
    GameObject* bike = engine_.find("Bikes/Bike0");
    // Once the cut-scene has begun the driving controls are gone: the bike is left to it.
    if (shown("TakeOffFade/Black") || !shown("Controls/MskControls") || !bike ||
        !bike->activeInHierarchy())
        return hold({});
    if (const std::optional<glm::vec3> road = roadToThePlaza(bike->transform().position()))
        return steerBikeTo(*bike, *road, false);
    if (part == kPartRotor) {
        if (tapButton("CarCanvas/Controls/HelicopterTakeOff")) return hold({});
        if (const GameObject* pad = engine_.find("TakeOffPads/Helipad"))
            steerBikeTo(*bike, pad->transform().position(), true);
        return;
    }
    const GameObject* runway = engine_.find("TakeOffPads/Plaza");
    const auto* box = runway ? runway->getComponent<BoxCollider>() : nullptr;
    if (!box) return hold({});
    const Transform& zone = runway->transform();
    const glm::vec3 wayIn = zone.transformPoint(box->center() - glm::vec3(0, 0, box->size().z / 2));
    const glm::vec3 along = zone.forward();
    // It steers at a point on the runway's line a little ahead of itself, and so merges onto
    // the line; a bike that is past the way in off the line goes back round.
    const glm::vec3 from = bike->transform().position() - wayIn;
    const float ahead = glm::dot(from, along);
    const glm::vec3 side = from - along * ahead;
    const bool offLine = glm::length(glm::vec2(side.x, side.z)) > box->size().x / 2;
    steerBikeTo(*bike,
                wayIn + along * (ahead > 0 && offLine ? -kLineUpMetres : ahead + kLineUpMetres),
                false);
}

// The pads are on the plaza at the Skyway's east end. From the harbour the way there is over
// the bridge, down the city's west edge and along its south edge to the Skyway link, which
// leads down onto the Skyway, along which the bike rides to the plaza.
std::optional<glm::vec3> AutoplayBot::roadToThePlaza(const glm::vec3& at) {
    struct Leg {
        glm::vec2 from, to;  // the corners (x, z) of where the leg starts
        glm::vec2 next;      // where it leads
    };
    static constexpr Leg kLegs[] = {
        {{-800, 300}, {165, 800}, {185, 420}},     // the harbour road and the bridge
        {{150, -125}, {195, 470}, {180, -138}},    // the city's west edge
        {{215, -295}, {295, -147}, {250, -320}},   // the Skyway link
        {{150, -165}, {800, -125}, {255, -150}},   // the city's south edge
        {{-460, -445}, {300, -290}, {320, -360}},  // the Skyway, clear of its light posts
    };
    for (const Leg& leg : kLegs)
        if (at.x >= leg.from.x && at.x <= leg.to.x && at.z >= leg.from.y && at.z <= leg.to.y)
            return glm::vec3(leg.next.x, at.y, leg.next.y);
    return std::nullopt;
}

void AutoplayBot::rideIntoWater(GameObject& bike) {
    if (!sea_) sea_ = wayIntoWater(bike);
    if (!sea_) return giveUp("no way from the start into the water");
    steerBikeTo(bike, *sea_, false);
}

// Looks down at points further and further out in each direction: where the first hit from
// above is the water, all the way on past the shore, the sea begins.
std::optional<glm::vec3> AutoplayBot::wayIntoWater(const GameObject& bike) const {
    PhysicsWorld& physics = engine_.physics();
    auto seaBelow = [&](const glm::vec3& p) {
        const auto below = physics.raycast({p.x, kLookDownFrom, p.z}, {0, -1, 0}, 2 * kLookDownFrom,
                                           kAllLayers, true);
        return below && below->gameObject->compareTag("water");
    };
    auto openSea = [&](const glm::vec3& shore, const glm::vec3& way) {
        for (float d = 0; d <= kPastShoreMetres; d += kSeaStepMetres)
            if (!seaBelow(shore + way * d)) return false;
        return true;
    };
    const glm::vec3 from = bike.transform().position() + glm::vec3(0, kWayHeight, 0);
    std::optional<glm::vec3> best;
    float nearest = kSeaSearchMetres;
    for (int h = 0; h < kSeaHeadings; ++h) {
        const float a = 2 * glm::pi<float>() * float(h) / kSeaHeadings;
        const glm::vec3 way(std::sin(a), 0, std::cos(a));
        for (float d = kSeaStepMetres; d < nearest; d += kSeaStepMetres) {
            const glm::vec3 shore = from + way * d;
            if (!openSea(shore, way)) continue;
            const auto blocked =
                physics.sphereCast(from, kWayRadius, way, d, kAllLayers, false, &bike);
            if (!blocked || blocked->gameObject->compareTag("floor")) {
                nearest = d;
                best = shore + way * kPastShoreMetres;
            }
            break;
        }
    }
    return best;
}

// Why the level failed, as the player's vehicles tell it.
std::string AutoplayBot::failureReason() const {
    // A crash leaves its explosion at the scene's root.
    if (engine_.find("Explosion")) return crashReason();
    for (GameObject* o : engine_.findAllWithTag("Player"))
        if (const auto* penalties = o->getComponent<DeductionCount>()) {
            if (penalties->fellInWater())
                return "the level failed: the vehicle fell into the water";
            if (penalties->penaltyUnpaid())
                return "the level failed: a collision cost more XP than the balance held";
        }
    return "the level failed";
}

// Steers at the point with the race key held; to stop there it eases off and brakes in time.
void AutoplayBot::steerBikeTo(const GameObject& bike, const glm::vec3& to, bool stopThere) {
    const Transform& at = bike.transform();
    const glm::vec3 way = to - at.position();
    const float turn = degreesBetween({at.forward().x, at.forward().z}, {way.x, way.z});
    const char* steer = turn > kRideTolerance ? "d" : turn < -kRideTolerance ? "a" : nullptr;
    const char* pedal = "w";
    const auto* body = bike.getComponent<Rigidbody>();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    // Into a sharp corner it brakes, so as to take it on the road.
    if (std::abs(turn) > kCornerDegrees && speed > kCornerSpeed) pedal = "s";
    if (stopThere) {
        const float metres = glm::length(glm::vec2(way.x, way.z));
        const float allowed = std::min(0.5f * metres, 40.0f);
        pedal = speed > allowed + 1.0f && speed > 1.0f ? "s" : speed < allowed ? "w" : nullptr;
        if (metres < 2.0f) steer = nullptr;
    }
    hold({steer, pedal});
}

// The aircraft or helicopter the take-off made, found once the bike has gone.
GameObject* AutoplayBot::flyingForm() {
    if (GameObject* form = form_.get(); form && form->activeInHierarchy()) return form;
    const GameObject* bike = engine_.find("Bikes/Bike0");
    if (bike && bike->activeInHierarchy()) return nullptr;
    for (GameObject* o : engine_.findAllWithTag("Player"))
        if (o->activeInHierarchy() &&
            (o->getComponent<PlaneMovement>() || o->getComponent<HelicopterController>())) {
            form_ = ObjectRef(o);
            return o;
        }
    return nullptr;
}

// The ring the flying vehicle's guidance arrow points at, as a player follows it.
const GameObject* AutoplayBot::dueRing(const GameObject* arrow) const {
    const auto* look = arrow ? arrow->getComponent<myLookAt>() : nullptr;
    return look ? look->target.get() : nullptr;
}

// Where a flying form heads for the due ring. The course begins where the level starts: the
// form flies first to that start, at the first ring's height, and comes in along the start's
// heading; the helicopter also comes in to every ring along the line the course takes
// through it.
glm::vec3 AutoplayBot::wayTo(const GameObject& ring, const glm::vec3& from, int part) const {
    const Transform& at = ring.transform();
    const GameObject* level = ring.parent();
    const GameObject* start =
        engine_.find("Career/StartPoints/Level" + std::to_string(plan_.careerLevel));
    if (start && level && level->childCount() > 0 && level->child(0) == &ring) {
        const glm::vec3 gate(start->transform().position().x, at.position().y,
                             start->transform().position().z);
        const glm::vec3 heading = start->transform().forward();
        if (glm::dot(from - gate, heading) < 0) return approachTo(gate, heading, from);
    }
    return part == kPartRotor ? approachTo(at.position(), at.forward(), from) : at.position();
}

// The throttle open, the aircraft rolls down the runway with its wings level until it flies.
// A plane without a rudder turns as a pilot turns it: it banks into the turn, the further the
// more it has to turn, and pulls its nose round where it must go; it eases the throttle for a
// ring close ahead or a tight turn, since slower it turns tighter.
void AutoplayBot::flyAircraft(GameObject& plane, const glm::vec3& goal, bool clear) {
    const auto* body = plane.getComponent<Rigidbody>();
    if (!body) return hold({});
    const Transform& at = plane.transform();
    const glm::vec3 aim = goal - at.position();
    const glm::vec3 nose = at.forward(), up = at.up(), right = at.right();
    const glm::vec3 velocity = body->velocity();
    const float bank = glm::degrees(std::atan2(-right.y, up.y));
    const float banking = bank - lastBank_;
    lastBank_ = bank;
    if (glm::length(velocity) < kFlyingSpeed && at.position().y < kRunwayHeight)
        return hold({throttleTo(1.0f), rollTo(0.0f, bank, banking)});
    const glm::vec3 way = noseWanted(at, velocity, clear ? dodge(plane, velocity, aim) : aim);
    const float turn = degreesBetween({nose.x, nose.z}, {way.x, way.z});
    // The nose goes round towards the wings' lift by the pull, and away from it by the push:
    // it rolls until the lift (or, for a way down, its opposite) points where the nose must
    // go, banking no further than kMaxBank, and then pulls or pushes.
    glm::vec3 across = way - nose * glm::dot(way, nose);
    const bool off = glm::length(across) > std::sin(glm::radians(kPitchTolerance));
    if (glm::dot(way, nose) < 0 && std::abs(nose.y) < kLevelTurnNoseRise)
        across.y = std::max(across.y, 0.0f);
    else if (across.y < 0)
        across = -across;
    const float roll = glm::degrees(std::atan2(glm::dot(across, right), glm::dot(across, up)));
    const float wanted = off ? glm::clamp(bank + roll, -kMaxBank, kMaxBank) : 0.0f;
    const char* aileron = rollTo(wanted, bank, banking);
    const float lift = glm::degrees(std::asin(glm::clamp(glm::dot(way, up), -1.0f, 1.0f)));
    const char* elevator = lift > kPitchTolerance ? "w" : lift < -kPitchTolerance ? "s" : nullptr;
    const bool tight = std::abs(turn) > kTightTurnDegrees || glm::length(aim) < kSlowForRingMetres;
    hold({throttleTo(tight ? 0.0f : kCruiseThrottle), aileron, elevator});
}

// Whether anything solid but the ground lies within `reach` of the vehicle's middle in
// direction `way`.
bool AutoplayBot::blockedAhead(const GameObject& vehicle, const glm::vec3& way, float reach) const {
    const glm::vec3 middle = vehicle.transform().position() + vehicle.transform().up() * kJetMiddle;
    const auto hit = engine_.physics().sphereCast(middle, kLookAheadRadius, way, reach, kAllLayers,
                                                  false, &vehicle);
    return hit && !(hit->gameObject && hit->gameObject->compareTag("floor"));
}

// Where the aircraft heads instead of `aim` when scenery lies close ahead before the ring, on
// its path or level with it (a roof it sinks onto): the nearest way aside that is clear,
// level, far enough off for the turn to be flown at once.
glm::vec3 AutoplayBot::dodge(const GameObject& plane, const glm::vec3& velocity,
                             const glm::vec3& aim) const {
    const glm::vec3 path(velocity.x, 0.0f, velocity.z);
    const float speed = glm::length(path);
    if (speed < 1.0f) return aim;
    const float reach = std::min(speed * kPlaneLookAheadSeconds + kLookAheadMetres,
                                 glm::length(glm::vec2(aim.x, aim.z)));
    if (!blockedAhead(plane, path / speed, reach) &&
        !blockedAhead(plane, glm::normalize(velocity), reach))
        return aim;
    for (float degrees : kDodgeDegrees) {
        const float c = std::cos(glm::radians(degrees)), n = std::sin(glm::radians(degrees));
        const glm::vec3 aside =
            glm::vec3(path.x * c + path.z * n, 0, path.z * c - path.x * n) / speed;
        if (!blockedAhead(plane, aside, reach)) return aside * kDodgeMetres;
    }
    return aim;
}

// The roll key that brings the bank (degrees, right wing down positive) to `wanted`, judged a
// moment ahead by how fast it is banking now.
const char* AutoplayBot::rollTo(float wanted, float bank, float banking) const {
    const float frame = std::max(engine_.time().deltaTime(), 1e-3f);
    const float ahead = bank + banking / frame * kRollLeadSeconds;
    return ahead < wanted - kBankTolerance ? "d" : ahead > wanted + kBankTolerance ? "a" : nullptr;
}

// The throttle key that moves the throttle slider towards `fraction` of its range.
const char* AutoplayBot::throttleTo(float fraction) const {
    const GameObject* o = engine_.find("Controls/PropellerControls/Throttle");
    const auto* slider = o ? o->getComponent<Slider>() : nullptr;
    if (!slider) return "up";
    const float now = slider->normalizedValue();
    return now < fraction - kThrottleSlack   ? "up"
           : now > fraction + kThrottleSlack ? "down"
                                             : nullptr;
}

// Opens the engine while the helicopter climbs slower than it should towards the ring's height
// and closes it when it climbs too fast; turns to face the ring and flies forward at it once
// level with it or still far off. Close to the ring it flies on through.
void AutoplayBot::flyHelicopter(GameObject& heli, const glm::vec3& goal, bool clear) {
    const auto* controller = heli.getComponent<HelicopterController>();
    const auto* body = heli.getComponent<Rigidbody>();
    if (!controller || !body) return hold({});
    if (controller->IsOnGround) return hold({"up"});
    const Transform& at = heli.transform();
    const glm::vec3 aim = goal - at.position();
    const float climb = glm::clamp(kHeliClimbPerMetre * aim.y, -kHeliClimb, kHeliClimb);
    const float rising = body->velocity().y;
    const char* engine = rising < climb - kHeliClimbSlack       ? "up"
                         : rising > climb + kHeliClimbSlack * 5 ? "down"
                                                                : nullptr;
    // Something solid on the way it drifts, or straight ahead on the way to the ring: it holds
    // back and climbs over it.
    const glm::vec3 drift(body->velocity().x, 0.0f, body->velocity().z);
    const float speed = glm::length(body->velocity());
    const float reach = speed * kHeliLookAheadSeconds + kLookAheadMetres;
    if (clear && glm::length(drift) > 1.0f && blockedAhead(heli, glm::normalize(drift), reach))
        return hold({"up", "s"});
    if (glm::length(aim) < kCommitMetres) return hold({engine, "w"});
    const glm::vec3 across(aim.x, 0.0f, aim.z);
    if (clear && blockedAhead(heli, across, std::min(reach, glm::length(across))))
        return hold({"up", "s"});
    const glm::vec3 nose = at.forward();
    const float turn = degreesBetween({nose.x, nose.z}, {aim.x, aim.z});
    const char* yaw = turn > kHeliHeadingTolerance    ? "right"
                      : turn < -kHeliHeadingTolerance ? "left"
                                                      : nullptr;
    const bool level =
        std::abs(aim.y) < kHeliLevelMetres || glm::length(glm::vec2(aim.x, aim.z)) > kHeliFarMetres;
    const bool onCourse = std::abs(turn) < kHeliForwardDegrees && level;
    hold({engine, yaw, onCourse ? "w" : nullptr});
}

// The nearest building to the flying vehicle once the level's first ring is behind it: the
// tallest kind of scenery, a solid box with no tag, well over the height of a lamp post.
const GameObject* AutoplayBot::crashTarget(const GameObject& vehicle) {
    if (plan_.variant != BotVariant::Crash) return nullptr;
    if (const GameObject* chosen = crashInto_.get()) return chosen;
    const GameObject* level =
        engine_.find("Career/Levels/Level" + std::to_string(plan_.careerLevel));
    const GameObject* due = dueRing(engine_.findWithTag("arrow"));
    if (!level || level->childCount() == 0 || due == level->child(0)) return nullptr;
    GameObject* world = engine_.find("World");
    if (!world) return nullptr;
    const glm::vec3 at = vehicle.transform().position();
    float nearest = std::numeric_limits<float>::max();
    std::vector<GameObject*> open{world};
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        for (std::size_t i = 0; i < o->childCount(); ++i)
            open.push_back(o->child(i));
        const auto* box = o->getComponent<BoxCollider>();
        const glm::vec3 size = o->transform().lossyScale();
        if (!box || box->isTrigger() || !o->compareTag("Untagged") || size.y < kBuildingMetres)
            continue;
        const glm::vec3 way = o->transform().position() - at;
        if (const float d = glm::length(glm::vec2(way.x, way.z)); d < nearest) {
            nearest = d;
            crashInto_ = ObjectRef(o);
        }
    }
    return crashInto_.get();
}

glm::vec3 AutoplayBot::crashPoint(const GameObject& vehicle, const GameObject& building) {
    const Transform& b = building.transform();
    const float height = vehicle.transform().position().y;
    return {b.position().x, std::min(height, b.position().y + b.lossyScale().y / 4),
            b.position().z};
}

std::string AutoplayBot::crashReason() const {
    const std::string vehicle = fittedPart() == kPartRotor       ? "helicopter"
                                : fittedPart() == kPartPropeller ? "aircraft"
                                                                 : "jet";
    if (!lastHit_.empty()) return "the level failed: the " + vehicle + " crashed into " + lastHit_;
    return "the level failed: the " + vehicle + " crashed";
}

// Banks towards the checkpoint the guidance arrow is aimed at and climbs or dives to its height.
void AutoplayBot::fly(GameObject& jet, const GameObject& arrow) {
    if (const GameObject* building = crashTarget(jet)) {
        const Stick stick = aimAt(jet, crashPoint(jet, *building) - jet.transform().position());
        return holdOnly(stick.steer, stick.pitch);
    }
    if (stuck(jet)) return holdOnly("a", "w");
    const auto* look = arrow.getComponent<myLookAt>();
    const GameObject* goal = look ? look->target.get() : nullptr;
    const Transform& at = jet.transform();
    // Without a checkpoint to aim at, the arrow's own heading is all there is to follow.
    const glm::vec3 aim =
        goal ? goal->transform().position() - (at.position() + at.up() * kJetMiddle)
             : arrow.transform().forward() * (2.0f * kCommitMetres);
    const Stick thumb = reactLate(aimAt(jet, aim));
    const Stick stick = plan_.noiseSeed ? steerClear(jet, goal, aim, thumb) : thumb;
    holdOnly(stick.steer, stick.pitch);
}

// A player looks where the jet is going. With scenery there within a moment's flight the
// thumb's wandering would take it in: the player aims with care at the ring (whose course is
// laid clear), or, when that way is blocked too, turns and climbs away from what is in it.
AutoplayBot::Stick AutoplayBot::steerClear(const GameObject& jet, const GameObject* ring,
                                           const glm::vec3& aim, Stick thumb) {
    const glm::vec2 error = aimError();
    // The thumb plays its choices a reaction time late: at first those it has made already.
    const double now = engine_.time().time();
    const auto late = std::size_t(std::lround(reaction_ / kForeseeStep));
    std::array<Stick, kForeseenSteps> made{};
    const Foreseen thumbs =
        foresee(jet, ring, [&](std::size_t step, const glm::vec3& nose, const glm::vec3& to) {
            made[step] = aimAt(nose, to, error);
            return step >= late ? made[step - late]
                                : chosenAt(now + step * kForeseeStep - reaction_);
        });
    if (thumbs.clear) return thumb;
    const Foreseen careful =
        foresee(jet, ring, [&](std::size_t, const glm::vec3& nose, const glm::vec3& to) {
            return aimAt(nose, to, glm::vec2(0.0f));
        });
    if (careful.clear) return aimAt(jet.transform().forward(), aim, glm::vec2(0.0f));
    // Round the side the struck face looks to, and over it (under it when it hangs overhead),
    // unless another way flies clear for longer.
    const glm::vec3 nose = jet.transform().forward();
    const glm::vec3 face = thumbs.face;
    const bool right = degreesBetween({nose.x, nose.z}, {face.x, face.z}) > 0;
    const char* over = face.y < -kOverhead ? "s" : "w";
    Stick best;
    float longest = -std::numeric_limits<float>::infinity();
    for (Stick away :
         {Stick{right ? "d" : "a", over}, Stick{nullptr, over}, Stick{right ? "a" : "d", over}}) {
        const Foreseen f = foresee(
            jet, nullptr, [away](std::size_t, const glm::vec3&, const glm::vec3&) { return away; });
        if (f.metres > longest + kCastMetres) {
            longest = f.metres;
            best = away;
        }
    }
    return best;
}

// The jet's next kLookAheadSeconds as its flying set-up moves it while `pilot` holds the stick
// (from the nose and the way to the ring), through `ring` and on towards the next one.
template <class Pilot>
AutoplayBot::Foreseen AutoplayBot::foresee(const GameObject& jet, const GameObject* ring,
                                           Pilot pilot) const {
    const auto* flying = jet.getComponent<MotorbikeController>();
    const auto* body = jet.getComponent<Rigidbody>();
    if (!flying || !body) return {};
    const Transform& at = jet.transform();
    glm::vec3 middle = at.position() + at.up() * kJetMiddle;
    glm::vec3 velocity = body->velocity();
    float yaw = std::atan2(at.forward().x, at.forward().z);
    float pitch = flying->pitch(), steer = flying->steering();
    const float cruise = flying->flySpeed / MotorbikeController::kSpeedFactor;
    const GameObject* next = ring ? nextRing(*ring) : nullptr;
    bool near = false;
    glm::vec3 castFrom = middle;
    Foreseen out;
    for (std::size_t step = 0; step < kForeseenSteps; ++step) {
        const float cp = std::cos(glm::radians(pitch));
        const glm::vec3 nose(std::sin(yaw) * cp, std::sin(glm::radians(pitch)), std::cos(yaw) * cp);
        glm::vec3 to = ring ? ring->transform().position() - middle : nose;
        // Through the ring and past it, it heads for the next; past the last the level is flown.
        if (glm::length(to) < kRingOpening) near = true;
        if (near && glm::dot(to, velocity) < -kPastRingMetres * glm::length(velocity)) {
            if (!next) return out;
            ring = std::exchange(next, nullptr);
            near = false;
            to = ring->transform().position() - middle;
        }
        const Stick stick = pilot(step, nose, to);
        const float turn = keyAxis(stick.steer, "a", "d"), climb = keyAxis(stick.pitch, "s", "w");
        steer = approachValue(steer, turn, flying->steerResponse * kForeseeStep);
        pitch =
            approachValue(pitch, climb * flying->climbAngle, flying->pitchResponse * kForeseeStep);
        yaw += glm::radians(flying->flyTurnRate) * steer * kForeseeStep;
        velocity =
            glm::mix(velocity, nose * cruise, 1.0f - std::exp(-flying->flyResponse * kForeseeStep));
        middle += velocity * kForeseeStep;
        if (glm::distance(middle, castFrom) < kCastMetres) continue;
        const glm::vec3 way = middle - castFrom;
        if (const auto hit = engine_.physics().sphereCast(
                castFrom, kLookAheadRadius, way, glm::length(way), kAllLayers, false, &jet)) {
            out.clear = false;
            out.metres += hit->distance;
            out.face = hit->normal;
            return out;
        }
        out.metres += glm::length(way);
        castFrom = middle;
    }
    return out;
}

// The ring after `ring` in its level, if any.
const GameObject* AutoplayBot::nextRing(const GameObject& ring) const {
    const GameObject* level = ring.parent();
    for (std::size_t i = 0; level && i + 1 < level->childCount(); ++i)
        if (level->child(i) == &ring) return level->child(i + 1);
    return nullptr;
}

AutoplayBot::Stick AutoplayBot::aimAt(const GameObject& jet, const glm::vec3& aim) {
    return aimAt(jet.transform().forward(), aim, aimError());
}

AutoplayBot::Stick AutoplayBot::aimAt(const glm::vec3& nose, const glm::vec3& aim,
                                      const glm::vec2& thumbError) {
    // Close to the ring the jet flies on through: steering at a point a few metres off would
    // only swing the nose about.
    if (glm::length(aim) < kCommitMetres) return {};
    const glm::vec3 way = glm::normalize(aim);
    float turn = degreesBetween({nose.x, nose.z}, {way.x, way.z});
    // A ring missed close by lies inside the jet's turning circle: circling after it would never
    // get there, so the bot flies on a while and comes round from further off.
    if (glm::length(glm::vec2(aim.x, aim.z)) < kComeRoundMetres &&
        std::abs(turn) > kComeRoundDegrees)
        turn = 0;
    float climb = glm::degrees(std::asin(glm::clamp(way.y, -1.0f, 1.0f))) -
                  glm::degrees(std::asin(glm::clamp(nose.y, -1.0f, 1.0f)));
    // A player aims carelessly at a far ring and more closely as it nears.
    const glm::vec2 error = thumbError * std::min(glm::length(aim) / kCarefulMetres, 1.0f);
    turn += error.x;
    climb += error.y;
    return {turn > kAimTolerance    ? "d"
            : turn < -kAimTolerance ? "a"
                                    : nullptr,
            climb > kAimTolerance    ? "w"
            : climb < -kAimTolerance ? "s"
                                     : nullptr};
}

// With noise, the thumb's error in degrees (turn, climb), and its reaction time, wander.
glm::vec2 AutoplayBot::aimError() {
    if (!plan_.noiseSeed) return glm::vec2(0.0f);
    const double now = engine_.time().time();
    if (now >= nextAimError_) {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        aimError_ = {unit(noise_) * kTurnError, unit(noise_) * kClimbError};
        reaction_ = (unit(noise_) + 1.0f) * 0.5f * kMaxReactionSeconds;
        nextAimError_ = now + kNoiseSpell;
    }
    return aimError_;
}

// The stick as chosen a reaction time ago (none without noise).
AutoplayBot::Stick AutoplayBot::reactLate(Stick now) {
    if (!plan_.noiseSeed) return now;
    const double t = engine_.time().time();
    newest_ = (newest_ + 1) % recent_.size();
    recent_[newest_] = {t, now};
    return chosenAt(t - reaction_);
}

// The newest of the recent choices made by `time`.
AutoplayBot::Stick AutoplayBot::chosenAt(double time) const {
    for (std::size_t back = 0; back < recent_.size(); ++back) {
        const Choice& c = recent_[(newest_ + recent_.size() - back) % recent_.size()];
        if (c.time < 0) break;
        if (c.time <= time) return c.stick;
    }
    return {};
}

// The vehicles are found once the scene is in; the counters go with them.
void AutoplayBot::countContacts() {
    for (auto [path, counter] :
         {std::pair{"Bikes/Bike0", &bikeContacts_}, std::pair{"Jets/Jet0", &jetContacts_}}) {
        if (*counter) continue;
        if (GameObject* vehicle = engine_.find(path)) {
            *counter = &vehicle->addComponent<ContactCounter>();
            (*counter)->hits = &hits_;
            (*counter)->lastHit = &lastHit_;
        }
    }
    if (GameObject* form = form_.get(); form && !formContacts_) {
        formContacts_ = &form->addComponent<ContactCounter>();
        formContacts_->hits = &hits_;
        formContacts_->lastHit = &lastHit_;
    }
}

int AutoplayBot::hits() const {
    return hits_;
}

void AutoplayBot::endFrame() {
    if (finished_) {
        if (engine_.time().unscaledTime() >= quitAt_) engine_.requestQuit();
        return;
    }
    countContacts();
    if (releasePending_) {
        engine_.ui().pointerUp(kBotFinger, releaseAt_);
        releasePending_ = false;
        return;
    }
    if (engine_.time().time() > plan_.giveUpSeconds())
        return giveUp(std::to_string(int(plan_.giveUpSeconds())) + " s of game time passed");
    const std::string& scene = engine_.activeScene().name();
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = engine_.time().time();
        picked_ = false;
    }
    if (plan_.mode != AutoplayPlan::Mode::career) {
        if (scene != sceneToPlay()) return walkModeMenus(scene);
        return plan_.mode == AutoplayPlan::Mode::tutorial ? playTutorial() : playFree();
    }
    if (scene != sceneToPlay()) return walkMenus(scene);
    if (shown("Panels/Complete")) {
        const GameObject* holder = engine_.findWithTag("careerMode");
        const CareerMode* career = holder ? holder->getComponent<CareerMode>() : nullptr;
        finishPaid(career ? career->reward() : 0);
        return;
    }
    if (shown("Panels/Failed")) return giveUp(failureReason());
    if (tap("Panels/Instructions/Ok")) return;
    if (plan_.variant == BotVariant::Water) {
        if (GameObject* bike = engine_.find("Bikes/Bike0"); bike && bike->activeInHierarchy())
            rideIntoWater(*bike);
        return;
    }

    GameObject* arrow = engine_.findWithTag("arrow");
    if (const int part = fittedPart(); part != kPartWings) {
        GameObject* form = flyingForm();
        if (!form) return rideToZone(part);
        if (const GameObject* building = crashTarget(*form)) {
            const glm::vec3 into = crashPoint(*form, *building);
            return part == kPartPropeller ? flyAircraft(*form, into, false)
                                          : flyHelicopter(*form, into, false);
        }
        const GameObject* ring = dueRing(arrow);
        if (!ring) return hold({});
        const glm::vec3 below = form->transform().up() * kJetMiddle;
        const glm::vec3 goal = wayTo(*ring, form->transform().position(), part) - below;
        return part == kPartPropeller ? flyAircraft(*form, goal) : flyHelicopter(*form, goal);
    }
    GameObject* jet = engine_.find("Jets/Jet0");
    if (jet && jet->activeInHierarchy()) {
        if (arrow) fly(*jet, *arrow);
        return;
    }
    ride();
}

// One press at a time, as a player goes: accept the privacy notice, PLAY, Career, the garage's
// Play (it fits the wings of the vehicle shown), then the level and PLAY.
void AutoplayBot::walkMenus(const std::string& scene) {
    if (scene == "Main Menu") {
        if (tapButton("Canvas/PrivacyPolicy/Box/Accept")) return;
        if (tapButton("Canvas/ModePanel/Career")) return;
        tapButton("Canvas/MainMenuPanel/Next");
    } else if (scene == "ScifiGarage") {
        if (!partPicked_) return pickPart();
        tapButton("Canvas/Play");
    } else if (scene == "Level Selection") {
        pickLevel();
    }
}

// The garage fits the wings as it opens; another part is fitted by its button, which fits it
// only when the vehicle owns it.
void AutoplayBot::pickPart() {
    // The locks show their true state once the garage has shown its vehicle.
    if (engine_.time().time() - sceneSince_ < kGarageSettleSeconds) return;
    const std::string button = kPartButtons[wantedPart_];
    const bool locked = shown((button + "/" + kPartLocks[wantedPart_]).c_str());
    if (wantedPart_ == kPartWings || locked || tapButton(button)) partPicked_ = true;
}

void AutoplayBot::pickLevel() {
    if (tapButton("Canvas/WarningPanel/Box/OK")) return;
    if (picked_) {
        tapButton("Canvas/Play");
        return;
    }
    const std::string level = "Canvas/Levels/Level" + std::to_string(plan_.careerLevel);
    if (tapButton(level)) {
        picked_ = true;
    } else if (engine_.time().time() - sceneSince_ > kLevelGridSeconds) {
        giveUp("level " + std::to_string(plan_.careerLevel) +
               " cannot be picked in the level selection: it is locked");
    }
}

}  // namespace sky
