#include "app/autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/preference_keys.h"
#include "flight/helicopter_controller.h"
#include "flight/plane_movement.h"
#include "gameplay/deduction_count.h"
#include "gameplay/my_look_at.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace sky {

// Counts the contacts of a vehicle with the scenery: anything solid but the ground and the
// vehicle's own other form.
class ContactCounter : public Component {
public:
    // The bot's own count and the path of the last thing hit: they outlive a crashed vehicle.
    int* hits = nullptr;
    std::string* lastHit = nullptr;
    void onCollisionEnter(const Collision& c) override {
        if (c.compareTag("floor") || c.compareTag("Player") || !hits || !lastHit) return;
        ++*hits;
        if (c.gameObject) *lastHit = c.gameObject->path();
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
// The bot aims at the middle of the jet, which sits this far above its origin.
constexpr float kJetMiddle = 0.85f;
constexpr float kCommitMetres = 10.0f;
constexpr float kComeRoundMetres = 45.0f, kComeRoundDegrees = 60.0f;
// With noise: the largest aiming errors (degrees) and how long one lasts.
constexpr float kTurnError = 5.0f, kClimbError = 3.0f;
constexpr double kNoiseSpell = 0.5;
constexpr float kCarefulMetres = 60.0f;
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
// The aircraft: it rolls until its wings' lift points where the nose must go and pulls, banks
// at most kMaxBank, pushes for a ring a little below, and climbs or dives at most so steeply
// (the nose leading the path by up to kMaxNose). Low down, or with a ring close by and well off
// the nose, it flies straight on first.
constexpr float kBankTolerance = 4.0f, kMaxBank = 55.0f;
constexpr float kPullDegrees = 25.0f, kPushDegrees = 25.0f, kPushOffDegrees = 40.0f;
constexpr float kUprightForPush = 0.3f, kSlipLead = 1.0f;
constexpr float kMaxClimb = 15.0f, kMaxDive = 20.0f, kMaxNose = 25.0f, kPathCatchUp = 0.5f;
constexpr float kLowMetres = 15.0f, kLowClimb = 8.0f, kPlaneComeRoundMetres = 160.0f;
// On the runway it waits for the speed at which the wings carry it.
constexpr float kFlyingSpeed = 27.0f, kRunwayHeight = 3.0f;
// The helicopter turns towards the ring before it flies on, and holds its height by the engine.
constexpr float kHeliHeadingTolerance = 4.0f, kHeliForwardDegrees = 25.0f;
constexpr float kHeliClimbPerMetre = 0.5f, kHeliClimb = 5.0f, kHeliClimbSlack = 0.2f;
constexpr float kHeliLevelMetres = 4.0f, kHeliFarMetres = 40.0f;
constexpr double kGarageSettleSeconds = 0.5;
// Scenery at least this tall counts as a building.
constexpr float kBuildingMetres = 10.0f;
// A level the grid still shows locked this long after the screen opened cannot be picked.
constexpr double kLevelGridSeconds = 2.0;
// --bot water looks this far round the bike, in these steps, for where the ground gives way to
// the sea, and rides on past the shore; the way must be clear of scenery a bike's width across.
constexpr int kSeaHeadings = 16;
constexpr float kSeaSearchMetres = 400.0f, kSeaStepMetres = 4.0f, kPastShoreMetres = 30.0f;
constexpr float kWayRadius = 0.8f, kWayHeight = 1.2f, kLookDownFrom = 30.0f;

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

}  // namespace

std::optional<BotVariant> AutoplayPlan::parseVariant(const std::string& name) {
    if (name == "crash") return BotVariant::Crash;
    if (name == "water") return BotVariant::Water;
    return std::nullopt;
}

std::optional<AutoplayPlan> AutoplayPlan::parse(const std::string& text) {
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

// The part asked for is the one stored when the bot starts (--set-pref PartAttached=N).
AutoplayBot::AutoplayBot(Engine& engine, AutoplayPlan plan)
    : engine_(engine), plan_(plan), noise_(plan.noiseSeed.value_or(0)) {
    const int part = engine_.prefs().getInt(keys::PartAttached);
    wantedPart_ = part >= kPartWings && part <= kPartRotor ? part : kPartWings;
}

// The mode selection picks career, the garage opens (owning vehicle 0 with its wings) and plays
// it with the part asked for fitted when the vehicle owns that part, with the wings otherwise,
// and the level selection starts the level.
void AutoplayBot::prepare() {
    PreferenceStore& prefs = engine_.prefs();
    prefs.setInt(keys::SelectedMode, 2);
    prefs.setInt(keys::familyKey(keys::VehicleFamily, 0), 1);
    prefs.setInt(keys::familyKey(keys::WingsFamily, 0), 1);
    const bool owned = prefs.getInt(keys::familyKey(kPartFamilies[wantedPart_], 0)) == 1;
    prefs.setInt(keys::PartAttached, owned ? wantedPart_ : kPartWings);
    prefs.setInt(keys::SelectedVehicleIndex, 0);
    prefs.setInt(keys::Vehicle, 0);
    prefs.setInt(keys::SelectedLevelNumber, plan_.careerLevel);
    startBalance_ = prefs.getInt(keys::TotalEarning);
}

bool AutoplayBot::shown(const char* path) const {
    GameObject* o = engine_.find(path);
    return o && o->activeInHierarchy();
}

bool AutoplayBot::tapButton(const std::string& path) {
    GameObject* o = engine_.find(path);
    const Button* button = o ? o->getComponent<Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    std::optional<ScreenRect> rect = engine_.ui().screenRectOf(*o);
    const UiElement* top = rect ? engine_.ui().hit(rect->centre()) : nullptr;
    for (const GameObject* at = top ? top->object : nullptr; at; at = at->parent())
        if (at == o) return tap(path.c_str());
    return false;
}

bool AutoplayBot::tap(const char* path) {
    GameObject* o = engine_.find(path);
    if (!o || !o->activeInHierarchy()) return false;
    std::optional<ScreenRect> rect = engine_.ui().screenRectOf(*o);
    if (!rect) return false;
    releaseAt_ = rect->centre();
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
    std::printf("result: %s mode=career level=%d %s hits=%d escapes=%d seconds=%.1f\n",
                succeeded ? "completed" : "failed", plan_.careerLevel, detail.c_str(), hits(),
                escapes_, engine_.time().time());
    std::fflush(stdout);
    // Unscaled, so that a slowed or paused end screen still ends the run.
    quitAt_ = engine_.time().unscaledTime() + plan_.holdSeconds;
    if (plan_.holdSeconds <= 0) engine_.requestQuit();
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
    if (shown("TakeOffFade/Black") || !bike || !bike->activeInHierarchy()) return hold({});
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
    const glm::vec3 from = bike->transform().position() - wayIn;
    const glm::vec3 side = from - along * glm::dot(from, along);
    const bool linedUp = glm::length(glm::vec2(side.x, side.z)) < box->size().x / 4;
    steerBikeTo(*bike, linedUp ? zone.position() : wayIn - along * kLineUpMetres, false);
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
    if (stopThere) {
        const auto* body = bike.getComponent<Rigidbody>();
        const float speed = body ? glm::length(body->velocity()) : 0.0f;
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

// The guidance arrow rides on the jet alone; the other forms fly at the ring that shows: the
// level's rings go one by one as they are passed.
const GameObject* AutoplayBot::dueRing() const {
    const GameObject* level =
        engine_.find("Career/Levels/Level" + std::to_string(plan_.careerLevel));
    for (std::size_t k = 0; level && k < level->childCount(); ++k)
        if (level->child(k)->activeSelf()) return level->child(k);
    return nullptr;
}

// The throttle wide open, the aircraft rolls down the runway with its wings level until it
// flies. A plane without a rudder turns as a pilot turns it: roll the lift towards where the
// nose must go, then pull; the nose aims above the path wanted while the plane sinks below it.
void AutoplayBot::flyAircraft(GameObject& plane, const glm::vec3& goal) {
    const auto* body = plane.getComponent<Rigidbody>();
    if (!body) return hold({});
    const Transform& at = plane.transform();
    const glm::vec3 aim = goal - at.position();
    const glm::vec3 nose = at.forward(), up = at.up(), right = at.right();
    const glm::vec3 velocity = body->velocity();
    const float speed = glm::length(velocity);
    const bool rolling = speed < kFlyingSpeed && at.position().y < kRunwayHeight;
    const float bank = glm::degrees(std::atan2(-right.y, up.y));
    const char* level = bank > kBankTolerance ? "a" : bank < -kBankTolerance ? "d" : nullptr;
    if (rolling) return hold({"up", level});
    const glm::vec3 way = noseWanted(at, velocity, aim);
    const float off = glm::degrees(std::acos(glm::clamp(glm::dot(way, nose), -1.0f, 1.0f)));
    const glm::vec3 across = way - nose * glm::dot(way, nose);
    if (off < kAimTolerance || glm::length(across) <= 0.0f) return hold({"up", level});
    // How far to roll for the wings' lift to point where the nose must go.
    const float roll = glm::degrees(std::atan2(glm::dot(across, right), glm::dot(across, up)));
    const char* aileron = roll > kBankTolerance ? "d" : roll < -kBankTolerance ? "a" : nullptr;
    // Past the steepest bank the wings would no longer carry it: it pulls from there.
    const bool steepest = (bank > kMaxBank && roll > 0) || (bank < -kMaxBank && roll < 0);
    if (steepest) aileron = std::abs(roll) < 90.0f ? nullptr : level;
    const char* elevator = nullptr;
    if (std::abs(roll) < kPullDegrees || (steepest && std::abs(roll) < 90.0f)) {
        elevator = "w";
    } else if (std::abs(roll) > 180.0f - kPushDegrees && up.y > kUprightForPush &&
               off < kPushOffDegrees) {
        aileron = nullptr;
        elevator = "s";
    }
    hold({"up", aileron, elevator});
}

// Opens the engine while the helicopter climbs slower than it should towards the ring's height
// and closes it when it climbs too fast; turns to face the ring and flies forward at it once
// level with it or still far off. Close to the ring it flies on through.
void AutoplayBot::flyHelicopter(GameObject& heli, const glm::vec3& goal) {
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
    if (glm::length(aim) < kCommitMetres) return hold({engine, "w"});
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

// The nearest building to the jet once the level's first ring is behind it: the tallest kind of
// scenery, a solid box with no tag, well over the height of a lamp post.
const GameObject* AutoplayBot::crashTarget() {
    if (plan_.variant != BotVariant::Crash) return nullptr;
    if (const GameObject* chosen = crashInto_.get()) return chosen;
    const GameObject* level =
        engine_.find("Career/Levels/Level" + std::to_string(plan_.careerLevel));
    const GameObject* due = dueRing();
    if (!level || level->childCount() == 0 || due == level->child(0)) return nullptr;
    const GameObject* jet = engine_.find("Jets/Jet0");
    GameObject* world = engine_.find("World");
    if (!jet || !world) return nullptr;
    const glm::vec3 at = jet->transform().position();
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

std::string AutoplayBot::crashReason() const {
    const std::string vehicle = fittedPart() == kPartRotor       ? "helicopter"
                                : fittedPart() == kPartPropeller ? "aircraft"
                                                                 : "jet";
    if (!lastHit_.empty()) return "the level failed: the " + vehicle + " crashed into " + lastHit_;
    return "the level failed: the " + vehicle + " crashed";
}

// Banks towards the checkpoint the guidance arrow is aimed at and climbs or dives to its height.
void AutoplayBot::fly(GameObject& jet, const GameObject& arrow) {
    if (const GameObject* building = crashTarget()) {
        // Into its wall at the jet's height, or low on it when the jet flies over its roof.
        const Transform& b = building->transform();
        glm::vec3 aim = b.position() - jet.transform().position();
        aim.y = std::min(jet.transform().position().y, b.position().y + b.lossyScale().y / 4) -
                jet.transform().position().y;
        const Stick stick = aimAt(jet, aim);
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
    const Stick stick = reactLate(aimAt(jet, aim));
    holdOnly(stick.steer, stick.pitch);
}

AutoplayBot::Stick AutoplayBot::aimAt(const GameObject& jet, const glm::vec3& aim) {
    // Close to the ring the jet flies on through: steering at a point a few metres off would
    // only swing the nose about.
    if (glm::length(aim) < kCommitMetres) return {};
    const glm::vec3 way = glm::normalize(aim);
    const glm::vec3 nose = jet.transform().forward();
    float turn = degreesBetween({nose.x, nose.z}, {way.x, way.z});
    // A ring missed close by lies inside the jet's turning circle: circling after it would never
    // get there, so the bot flies on a while and comes round from further off.
    if (glm::length(glm::vec2(aim.x, aim.z)) < kComeRoundMetres &&
        std::abs(turn) > kComeRoundDegrees)
        turn = 0;
    float climb = glm::degrees(std::asin(glm::clamp(way.y, -1.0f, 1.0f))) -
                  glm::degrees(std::asin(glm::clamp(nose.y, -1.0f, 1.0f)));
    // A player aims carelessly at a far ring and more closely as it nears.
    const glm::vec2 error = aimError() * std::min(glm::length(aim) / kCarefulMetres, 1.0f);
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
    for (std::size_t back = 0; back < recent_.size(); ++back) {
        const Choice& c = recent_[(newest_ + recent_.size() - back) % recent_.size()];
        if (c.time < 0) break;
        if (c.time <= t - reaction_) return c.stick;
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
    if (engine_.time().time() > kGiveUpSeconds) return giveUp("300 s of game time passed");
    const std::string& scene = engine_.activeScene().name();
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = engine_.time().time();
        picked_ = false;
        if (scene == sceneToPlay()) startBalance_ = engine_.prefs().getInt(keys::TotalEarning);
    }
    if (scene != sceneToPlay()) return walkMenus(scene);
    PreferenceStore& prefs = engine_.prefs();
    if (shown("Panels/Complete")) {
        const int balance = prefs.getInt(keys::TotalEarning);
        finish(true, "reward=" + std::to_string(balance - startBalance_) +
                         " balance=" + std::to_string(balance));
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
        const GameObject* ring = dueRing();
        if (!ring) return hold({});
        const glm::vec3 goal = ring->transform().position() - form->transform().up() * kJetMiddle;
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
