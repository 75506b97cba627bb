#include "app/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

#include "core/preference_keys.h"
#include "core/scene_names.h"
#include "gameplay/game_manager.h"
#include "garage/vehicle_selection.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace sky {

namespace {

namespace keys = prefkeys;

// A finger of its own, apart from the player's mouse, the script's and the bot's.
constexpr int kMonkeyFinger = 10;
constexpr double kShortestPause = 0.1, kLongestPause = 1.0;
constexpr double kLongestHold = 3.0;
// A screen unchanged this long has each of its buttons and Escape tried in turn.
constexpr double kProbeAfter = Monkey::kDeadEndSeconds / 2;
// How often a tap goes to a button not yet tapped on the scene, while there is one.
constexpr int kExplorePercent = 95;
// Buttons slide and fade in: only a screen that has stood still this long is held to the edges.
constexpr double kSettledSeconds = 1.0;

// What the first start and a watched advert pay outside play.
constexpr int kStartingBalance = 250;
constexpr int kFreeXpReward = 100;

// The families of ownership keys, from 0 (not owned) to 1, never back; the part index of each.
struct Family {
    std::string_view prefix;
    int part;  // -1: the vehicle itself
};
constexpr Family kFamilies[] = {{keys::VehicleFamily, -1},
                                {keys::WingsFamily, kPartWings},
                                {keys::PropellerFamily, kPartPropeller},
                                {keys::HeliFamily, kPartRotor}};
constexpr std::size_t kFamilyCount = std::size(kFamilies);
// The other one-time flags, after the families' keys.
constexpr std::string_view kOnceKeys[] = {keys::DefaultEarning, keys::Tutorial};

std::uint64_t mix(std::uint64_t print, std::uint64_t value) {
    return (print ^ value) * 1099511628211ull;
}

std::uint64_t quantised(float v) {
    return std::uint64_t(std::int64_t(std::lround(v)));
}

}  // namespace

Monkey::Monkey(Engine& engine, std::uint32_t seed) : engine_(engine), seed_(seed), draw_(seed) {
    for (const Family& family : kFamilies)
        for (int i = 0; i < kVehicleCount; ++i)
            flagKeys_.push_back(keys::familyKey(family.prefix, i));
    for (std::string_view key : kOnceKeys)
        flagKeys_.emplace_back(key);
    readStore(stored_);
    logListener_ = Logger::instance().addListener([this](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error || errorLogged_.exchange(true)) return;
        const std::lock_guard lock(errorMutex_);
        errorLine_ = std::string(line);
    });
}

Monkey::~Monkey() {
    Logger::instance().removeListener(logListener_);
}

void Monkey::endFrame() {
    if (failed_) return;
    const double now = engine_.time().unscaledTime();
    noteScene(now);
    checkLog();
    checkStore();
    checkResult();
    collectReachable();
    checkDeadEnd(now);
    checkButtonsOnScreen();
    if (failed_) return;
    releaseKeysDue(now);
    // A tap takes two frames: the press, then the release where it was pressed.
    if (releasePending_) {
        engine_.ui().pointerUp(kMonkeyFinger, {releaseAt_[0], releaseAt_[1]});
        releasePending_ = false;
        return;
    }
    if (now + 1e-6 >= nextAction_) act(now);
}

void Monkey::noteScene(double now) {
    // A restart loads the same scene again: a scene of its own, with its own level.
    const Scene& scene = engine_.activeScene();
    if (scene.id() == sceneId_) return;
    sceneId_ = scene.id();
    const std::string& name = scene.name();
    scene_ = name;
    sameSince_ = now;
    probe_ = 0;
    over_ = false;
    tapped_.clear();
    if (std::find(scenes_.begin(), scenes_.end(), name) == scenes_.end()) scenes_.push_back(name);
}

void Monkey::act(double now) {
    ++actions_;
    nextAction_ =
        now + std::uniform_real_distribution<double>(kShortestPause, kLongestPause)(draw_);
    // A screen that stands still has every way on tried before it counts as a dead end.
    if (now - sameSince_ >= kProbeAfter) {
        const std::size_t i = probe_++ % (reachable_.size() + 1);
        if (i == reachable_.size()) {
            engine_.input().tap("escape");
            return;
        }
        tap(*reachable_[i]);
        return;
    }
    const int choice = std::uniform_int_distribution<int>(0, 99)(draw_);
    if (choice < 80 && tapSomething()) return;
    if (choice < 90) {
        holdKeys(now);
    } else if (choice < 92) {
        engine_.input().tap("escape");
    }
}

bool Monkey::tapSomething() {
    if (reachable_.empty()) return false;
    const auto untried = std::partition(reachable_.begin(), reachable_.end(), [&](auto* button) {
        return std::find(tapped_.begin(), tapped_.end(), button) == tapped_.end();
    });
    const bool explore = untried != reachable_.begin() &&
                         std::uniform_int_distribution<int>(0, 99)(draw_) < kExplorePercent;
    const std::size_t choices =
        explore ? std::size_t(untried - reachable_.begin()) : reachable_.size();
    tap(*reachable_[std::uniform_int_distribution<std::size_t>(0, choices - 1)(draw_)]);
    return true;
}

void Monkey::tap(const GameObject& button) {
    if (std::find(tapped_.begin(), tapped_.end(), &button) == tapped_.end())
        tapped_.push_back(&button);
    const Reach reach = engine_.ui().reach(button);
    releaseAt_ = {reach.centre.x, reach.centre.y};
    engine_.ui().pointerDown(kMonkeyFinger, reach.centre);
    releasePending_ = true;
}

// One to three of the driving keys, each for up to three seconds: through fades and cut-scenes
// alike.
void Monkey::holdKeys(double now) {
    const int count = std::uniform_int_distribution<int>(1, 3)(draw_);
    for (int i = 0; i < count; ++i) {
        const char* key = kRebindableKeys[std::uniform_int_distribution<std::size_t>(
                                              0, std::size(kRebindableKeys) - 1)(draw_)]
                              .data();
        const double until =
            now + std::uniform_real_distribution<double>(kShortestPause, kLongestHold)(draw_);
        engine_.input().setHeld(key, true);
        held_.push_back({key, until});
    }
}

void Monkey::releaseKeysDue(double now) {
    std::erase_if(held_, [&](const HeldKey& k) {
        if (k.until > now + 1e-6) return false;
        // Another hold of the same key may still be due.
        const auto longer = std::count_if(held_.begin(), held_.end(), [&](const HeldKey& other) {
            return std::string_view(other.key) == k.key && other.until > now + 1e-6;
        });
        if (longer == 0) engine_.input().setHeld(k.key, false);
        return true;
    });
}

void Monkey::collectReachable() {
    reachable_.clear();
    for (const UiElement& element : engine_.ui().elements()) {
        const Selectable* s = element.selectable;
        if (!s || !s->isActiveAndEnabled() || !s->interactable) continue;
        const GameObject& object = s->gameObject();
        if (std::find(reachable_.begin(), reachable_.end(), &object) != reachable_.end()) continue;
        if (engine_.ui().reach(object)) reachable_.push_back(&object);
    }
}

// What the screen shows, as one number: each element, its picture, words, place and colour.
std::uint64_t Monkey::screenPrint() const {
    std::uint64_t print = 14695981039346656037ull;
    for (const UiElement& e : engine_.ui().elements()) {
        print = mix(print, reinterpret_cast<std::uintptr_t>(e.object));
        if (e.image) print = mix(print, std::hash<std::string_view>{}(e.image->sprite));
        if (e.text) print = mix(print, std::hash<std::string_view>{}(e.text->text));
        print = mix(print, quantised(e.rect.x) ^ (quantised(e.rect.y) << 20));
        print = mix(print, quantised(e.color.a * 100.0f));
    }
    return print;
}

void Monkey::checkDeadEnd(double now) {
    const std::uint64_t print = screenPrint();
    if (print != print_) {
        print_ = print;
        sameSince_ = now;
        probe_ = 0;
        return;
    }
    if (now - sameSince_ >= kDeadEndSeconds)
        fail("dead end: nothing on the screen changed for " + std::to_string(int(kDeadEndSeconds)) +
             " s, with each of its " + std::to_string(reachable_.size()) +
             " buttons and Escape tried");
}

void Monkey::checkLog() {
    if (!errorLogged_) return;
    const std::lock_guard lock(errorMutex_);
    fail("an error was logged: " + errorLine_);
}

void Monkey::readStore(Stored& into) const {
    const PreferenceStore& prefs = engine_.prefs();
    into.balance = prefs.getInt(keys::TotalEarning, 0);
    into.levels = prefs.getInt(keys::CareerModeLevelsCompleted, 0);
    into.flags.resize(flagKeys_.size());
    for (std::size_t i = 0; i < flagKeys_.size(); ++i)
        into.flags[i] = prefs.getInt(flagKeys_[i], 0);
}

void Monkey::checkStore() {
    // Read into the spare copy, kept between frames, then swapped with the last frame's.
    Stored& now = reading_;
    readStore(now);
    for (std::size_t i = 0; i < flagKeys_.size() && !failed_; ++i)
        if (now.flags[i] != stored_.flags[i] && !(stored_.flags[i] == 0 && now.flags[i] == 1))
            fail("\"" + flagKeys_[i] + "\" went from " + std::to_string(stored_.flags[i]) + " to " +
                 std::to_string(now.flags[i]) + " (only 0 to 1 is allowed)");
    if (now.levels != stored_.levels && (now.levels != stored_.levels + 1 || now.levels > 15))
        fail("\"" + std::string(keys::CareerModeLevelsCompleted) + "\" went from " +
             std::to_string(stored_.levels) + " to " + std::to_string(now.levels));
    if (const std::string broken = balanceRule(stored_, now); !broken.empty()) fail(broken);
    std::swap(stored_, reading_);
}

// The price the garage asks for what flag `flag` owns, or -1 where none is shown.
int Monkey::priceOf(std::size_t flag) const {
    const VehicleSelection* garage = nullptr;
    Scene& scene = engine_.activeScene();
    for (std::size_t i = 0; i < scene.rootCount() && !garage; ++i)
        garage = scene.root(i)->getComponentInChildren<VehicleSelection>(true);
    if (!garage) return -1;
    const int vehicle = int(flag % kVehicleCount);
    switch (kFamilies[flag / kVehicleCount].part) {
        case -1:
            return vehicle < int(garage->prices.size()) ? garage->prices[vehicle] : -1;
        case kPartPropeller:
            return garage->propellerPrice;
        case kPartRotor:
            return garage->heliPrice;
        default:
            return 0;  // the wings come with the vehicle
    }
}

// The balance moves by what the game pays and charges: in play its rewards and fines; outside
// it the first start's balance, a watched advert's reward, and the garage's prices, each for
// what it unlocks in the same change.
std::string Monkey::balanceRule(const Stored& before, const Stored& now) const {
    const int change = now.balance - before.balance;
    if (now.balance < 0) return "the balance went below 0: " + std::to_string(now.balance);
    if (change == 0) return "";
    const bool inPlay =
        scene_ == scenes::ScifiGameplay || scene_ == scenes::GameOver || scene_ == scenes::Pause;
    if (inPlay) return "";
    const std::string moved = "the balance went from " + std::to_string(before.balance) + " to " +
                              std::to_string(now.balance);
    if (change > 0) {
        const std::size_t firstStart = kFamilyCount * kVehicleCount;
        const bool granted = before.flags[firstStart] == 0 && now.flags[firstStart] == 1;
        if (change == kFreeXpReward || (granted && change == kStartingBalance)) return "";
        return moved + ", which the game pays for nothing";
    }
    int price = 0;
    for (std::size_t i = 0; i < kFamilyCount * kVehicleCount; ++i)
        if (before.flags[i] == 0 && now.flags[i] == 1) price += std::max(0, priceOf(i));
    if (price == 0) return moved + " with nothing bought";
    if (-change != price) return moved + " for what costs " + std::to_string(price) + " XP";
    return "";
}

// An ended level stays ended, and what it recorded stays recorded.
void Monkey::checkResult() {
    const bool over = levelIsOver();
    if (over && !over_) levelsWhenOver_ = stored_.levels;
    if (over_ && !over && scene_ == scenes::ScifiGameplay)
        fail("the level was over and then went on");
    else if (over_ && stored_.levels != levelsWhenOver_)
        fail("the ended level's result changed: \"" + std::string(keys::CareerModeLevelsCompleted) +
             "\" went from " + std::to_string(levelsWhenOver_) + " to " +
             std::to_string(stored_.levels));
    over_ = over;
}

void Monkey::checkButtonsOnScreen() {
    if (failed_ || engine_.time().unscaledTime() - sameSince_ < kSettledSeconds) return;
    for (const UiElement& element : engine_.ui().elements()) {
        const Selectable* s = element.selectable;
        if (!s || !s->isActiveAndEnabled() || !s->interactable) continue;
        const Reach reach = engine_.ui().reach(s->gameObject());
        if (reach.kind != Reach::Kind::OffScreen && reach.kind != Reach::Kind::UnderInset) continue;
        fail("the button " + s->gameObject().path() + " " + reach.why());
        return;
    }
}

void Monkey::fail(const std::string& rule) {
    if (failed_) return;
    failed_ = true;
    failure_ = rule;
    std::fprintf(stderr, "monkey: FAIL seed=%u time=%.2f scene=\"%s\": %s\n", unsigned(seed_),
                 engine_.time().unscaledTime(), engine_.activeScene().name().c_str(), rule.c_str());
    engine_.requestQuit();
}

void Monkey::releaseAll() {
    for (const HeldKey& k : held_)
        engine_.input().setHeld(k.key, false);
    held_.clear();
}

bool Monkey::reopen(const std::string& firstScene) {
    if (failed_) return false;
    releaseAll();
    ++reopened_;
    engine_.cancelQuit();
    engine_.scenes().loadNow(firstScene);
    return true;
}

void Monkey::runEnded() {
    releaseAll();
    if (failed_ || reported_) return;
    reported_ = true;
    std::string scenes;
    for (const std::string& scene : scenes_)
        scenes += (scenes.empty() ? "" : ",") + scene;
    logInfo("monkey: the game quit and was opened again " + std::to_string(reopened_) + " times");
    std::printf("monkey: seed=%u actions=%ld scenes=%s seconds=%g ok\n", unsigned(seed_), actions_,
                scenes.c_str(), engine_.time().unscaledTime());
}

}  // namespace sky
