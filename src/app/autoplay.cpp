#include "app/autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/preference_keys.h"
#include "gameplay/my_look_at.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace sky {

// Counts the contacts of a vehicle with the scenery: anything solid but the ground and the
// vehicle's own other form.
class ContactCounter : public Component {
public:
    int hits = 0;
    void onCollisionEnter(const Collision& c) override {
        if (!c.compareTag("floor") && !c.compareTag("Player")) ++hits;
    }
};

namespace {

namespace keys = prefkeys;

// Pointer 9 is a finger of its own, apart from the player's mouse.
constexpr int kBotFinger = 9;
// Headings within this many degrees count as on course.
constexpr float kAimTolerance = 2.0f;
constexpr const char* kSteerKeys[] = {"a", "d", "w", "s"};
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

float degreesBetween(const glm::vec2& from, const glm::vec2& to) {
    float a = std::atan2(to.x, to.y) - std::atan2(from.x, from.y);
    while (a > glm::pi<float>())
        a -= 2 * glm::pi<float>();
    while (a < -glm::pi<float>())
        a += 2 * glm::pi<float>();
    return glm::degrees(a);
}

}  // namespace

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

AutoplayBot::AutoplayBot(Engine& engine, AutoplayPlan plan)
    : engine_(engine), plan_(plan), noise_(plan.noiseSeed.value_or(0)) {}

// The mode selection picks career, the garage opens (owning vehicle 0 with its wings) and plays
// it with the wings fitted, and the level selection starts the level.
void AutoplayBot::prepare() {
    PreferenceStore& prefs = engine_.prefs();
    prefs.setInt(keys::SelectedMode, 2);
    prefs.setInt(keys::familyKey(keys::VehicleFamily, 0), 1);
    prefs.setInt(keys::familyKey(keys::WingsFamily, 0), 1);
    prefs.setInt(keys::PartAttached, 0);
    prefs.setInt(keys::SelectedVehicleIndex, 0);
    prefs.setInt(keys::Vehicle, 0);
    prefs.setInt(keys::SelectedLevelNumber, plan_.careerLevel);
    startBalance_ = prefs.getInt(keys::TotalEarning);
}

bool AutoplayBot::shown(const char* path) const {
    GameObject* o = engine_.find(path);
    return o && o->activeInHierarchy();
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
    Input& input = engine_.input();
    for (const char* key : kSteerKeys) {
        const std::string_view k = key;
        input.setHeld(key, (a && k == a) || (b && k == b));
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

// Banks towards the checkpoint the guidance arrow is aimed at and climbs or dives to its height.
void AutoplayBot::fly(GameObject& jet, const GameObject& arrow) {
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
        if (GameObject* vehicle = engine_.find(path))
            *counter = &vehicle->addComponent<ContactCounter>();
    }
}

int AutoplayBot::hits() const {
    return (bikeContacts_ ? bikeContacts_->hits : 0) + (jetContacts_ ? jetContacts_->hits : 0);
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
    PreferenceStore& prefs = engine_.prefs();
    if (shown("Panels/Complete")) {
        const int balance = prefs.getInt(keys::TotalEarning);
        finish(true, "reward=" + std::to_string(balance - startBalance_) +
                         " balance=" + std::to_string(balance));
        return;
    }
    if (shown("Panels/Failed")) return giveUp("the level failed");
    if (engine_.time().time() > kGiveUpSeconds) return giveUp("300 s of game time passed");
    if (tap("Panels/Instructions/Ok")) return;

    GameObject* jet = engine_.find("Jets/Jet0");
    GameObject* arrow = engine_.findWithTag("arrow");
    if (jet && jet->activeInHierarchy()) {
        if (arrow) fly(*jet, *arrow);
        return;
    }
    ride();
}

}  // namespace sky
