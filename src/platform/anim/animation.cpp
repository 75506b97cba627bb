/*
 * Turns JSON descriptions of keyframed states into typed tracks and plays one state at a time.
 * onCreate compiles `states` into compiled_, aiming each track at its object; play and setTrigger
 * then choose an entry by index, and onUpdate moves time_ along and samples that entry's tracks.
 * Checking and compiling share readTrack, so a state that passed checkState can be compiled
 * without testing its JSON again. Compiling happens once, so later changes to `states` do not
 * reach playback, while `triggers` is looked up afresh at each setTrigger.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/scene/field_io.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

namespace sky {

using nlohmann::json;

namespace {

struct PropertyName {
    const char* name;
    int size;  // numbers in a value; 0 for a true/false value
};
// The order must match the Property enum: readTrack turns an entry's index here straight into the
// enum value.
constexpr PropertyName kProperties[] = {{"localPosition", 3}, {"localRotation", 3},
                                        {"localScale", 3},    {"color", 4},
                                        {"alpha", 1},         {"active", 0}};

// Packs a value into a vec4 whatever its kind, so that keys have one type. True/false becomes 1 or
// 0 and a single number fills all four components; applyTrack then reads x alone for these.
bool readValue(const json& v, int size, glm::vec4& out) {
    if (size == 0) {
        if (!v.is_boolean()) return false;
        out = glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
        return true;
    }
    if (size == 1) {
        if (!v.is_number()) return false;
        out = glm::vec4(v.get<float>());
        return true;
    }
    // Colours may leave out alpha.
    const std::size_t least = size == 4 ? 3 : std::size_t(size);
    // Positions, rotations and scales need exactly three numbers, colours three or four.
    if (!v.is_array() || v.size() < least || v.size() > std::size_t(size)) return false;
    // The last component starts at 1, so the colour [1, 0, 0] becomes (1, 0, 0, 1), fully opaque.
    out = glm::vec4(0, 0, 0, 1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[int(i)] = v[i].get<float>();
    }
    return true;
}

// Turns a misspelt key into a reported problem instead of a setting that is silently ignored.
// Stops at the first unknown key.
bool onlyKeys(const json& o, std::initializer_list<const char*> allowed, std::string& problem) {
    for (auto& item : o.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; })) {
            problem = "unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

void Animation::describe(Fields& f) {
    f("states", states)("triggers", triggers)("defaultState", defaultState);
    f("playAutomatically", playAutomatically);
    f.method("Play", &Animation::play).method("SetTrigger", &Animation::setTrigger);
    // A file's broken states stop the load, as any broken field does.
    if (auto* reader = dynamic_cast<FieldReader*>(&f)) {
        // Runs after the field calls above because it looks at the values they read, and triggers
        // and defaultState can be judged only against the states.
        if (std::string problem = checkStates(); !problem.empty()) reader->fail("states", problem);
    }
}

// Returns on the first problem. The test that `states` is an object comes first because the
// trigger and default state tests look names up in it. An empty object passes as long as no
// trigger or default state names a state.
std::string Animation::checkStates() const {
    if (!states.is_object()) return "expected state names mapped to states";
    for (auto& [name, state] : states.items()) {
        std::string problem = checkState(state);
        if (!problem.empty()) return "state \"" + name + "\": " + problem;
    }
    if (!triggers.is_object()) return "\"triggers\" maps trigger names to state names";
    for (auto& [trigger, state] : triggers.items())
        if (!state.is_string() || !states.contains(state.get<std::string>()))
            return "trigger \"" + trigger + "\" names no state";
    if (!defaultState.empty() && !states.contains(defaultState))
        return "the default state \"" + defaultState + "\" is not one of them";
    return {};
}

// Checks the written form only. Whether a track's path leads to an object is left to aim, since
// the scene's objects may not exist yet when a file loads. An empty track list is accepted.
std::string Animation::checkState(const json& state) {
    std::string problem;
    if (!state.is_object() || !state.contains("tracks") || !state["tracks"].is_array())
        return "needs a list of \"tracks\"";
    if (!onlyKeys(state, {"tracks", "loop", "length"}, problem)) return problem;
    if (state.contains("loop") && !state["loop"].is_boolean()) return "\"loop\" is true or false";
    if (state.contains("length") && !state["length"].is_number()) return "\"length\" is a number";
    // Scratch space, refilled for each entry and then dropped; only the success of the reading
    // counts here.
    Track track;
    for (const json& t : state["tracks"])
        if (!readTrack(t, track, problem)) return problem;
    return {};
}

void Animation::onCreate() {
    compile();
}

// Each enabling starts the default state again from time 0. It relies on onCreate having filled
// compiled_ before.
void Animation::onEnable() {
    if (playAutomatically && !defaultState.empty()) play(defaultState);
}

// States set from code are checked here; a file's were checked when it loaded. A broken
// state or track is reported and left out; the rest still plays.
void Animation::compile() {
    compiled_.clear();
    const std::string where = gameObject().path() + ": Animation";
    // Logs the first problem but does not stop there: the loop below tests each state by itself,
    // so a trigger that names no state does not keep sound states from being compiled.
    if (std::string problem = checkStates(); !problem.empty()) logError(where + ": " + problem);
    if (!states.is_object()) return;
    for (auto& [name, state] : states.items())
        if (checkState(state).empty()) compileState(name, state, where);
}

// Expects an entry that passed checkState, which is why the result of readTrack is not looked at.
// A track that cannot be aimed is logged and skipped, and then does not count towards the length
// either.
void Animation::compileState(const std::string& name, const json& entry, const std::string& where) {
    State state;
    state.name = name;
    state.loop = entry.value("loop", false);
    for (const json& t : entry["tracks"]) {
        Track track;
        std::string problem;
        readTrack(t, track, problem);
        if (!aim(t, track, problem)) {
            logError(where + " state \"" + name + "\": " + problem);
            continue;
        }
        // readTrack sorts the keys and refuses an empty list, so back() exists and is the latest
        // key. Tracks ending at 0.5 and 0.8 give a state of 0.8 seconds.
        state.length = std::max(state.length, track.keys.back().time);
        state.tracks.push_back(std::move(track));
    }
    // A written length replaces the computed one: a shorter one cuts off later keys, a longer one
    // holds the last values until the state ends or starts over.
    if (entry.contains("length")) state.length = entry["length"].get<float>();
    compiled_.push_back(std::move(state));
}

// Fills in the property and the sorted keys; the target is left for aim. On failure `problem` says
// why, and the track may be half filled.
bool Animation::readTrack(const json& entry, Track& track, std::string& problem) {
    if (!entry.is_object() || !entry.contains("property") || !entry["property"].is_string() ||
        !entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty()) {
        problem = "a track needs a \"property\" and a list of \"keys\"";
        return false;
    }
    if (!onlyKeys(entry, {"path", "property", "keys"}, problem)) return false;
    if (entry.contains("path") && !entry["path"].is_string()) {
        problem = "a track's \"path\" is a text";
        return false;
    }
    const std::string property = entry["property"].get<std::string>();
    const auto* kind = std::find_if(std::begin(kProperties), std::end(kProperties),
                                    [&](const PropertyName& p) { return property == p.name; });
    if (kind == std::end(kProperties)) {
        problem = "unknown property \"" + property + "\"";
        return false;
    }
    track.property = Property(kind - std::begin(kProperties));
    track.keys.clear();
    for (const json& key : entry["keys"]) {
        Key k;
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
            !readValue(key[1], kind->size, k.value)) {
            problem = "each key of \"" + property + "\" is [time, value]";
            return false;
        }
        k.time = key[0].get<float>();
        track.keys.push_back(k);
    }
    // A stable sort keeps keys of equal time in written order, which allows a sudden jump: with
    // [0, 0], [1, 1], [1, 5] the value climbs towards 1 and is 5 from time 1 on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    return true;
}

// Finds the object a track moves, below this one, once the scene's objects exist.
bool Animation::aim(const json& entry, Track& track, std::string& problem) const {
    const std::string path = entry.value("path", std::string());
    GameObject* target = path.empty() ? &gameObject() : gameObject().find(path);
    if (!target) {
        problem = "no object \"" + path + "\" below it";
        return false;
    }
    const bool paints = track.property == Property::Color || track.property == Property::Alpha;
    // applyTrack uses the Graphic without a null test, so a colour or alpha track must be turned
    // away here when its object has none.
    if (paints && !target->getComponent<Graphic>()) {
        problem = target->path() + " has no image or text to colour";
        return false;
    }
    track.target = target;
    return true;
}

// Gives the index in compiled_, or -1. States left out as broken are not found, so hasState is
// false for them too.
int Animation::findState(const std::string& name) const {
    for (std::size_t i = 0; i < compiled_.size(); ++i)
        if (compiled_[i].name == name) return int(i);
    return -1;
}

std::string Animation::currentState() const {
    return current_ >= 0 ? compiled_[current_].name : std::string();
}

// An unknown name is logged and leaves the present state playing undisturbed.
void Animation::play(const std::string& state) {
    const int index = findState(state);
    if (index < 0) {
        logError(gameObject().path() + ": Animation has no state \"" + state + "\"");
        return;
    }
    current_ = index;
    time_ = 0;
    playing_ = true;
    // Applies the values for time 0 at once, so the object does not show its old look until the
    // next update.
    sample(compiled_[index], 0);
}

// Looks in the trigger map first and falls back to a state of the same name, so a state can be
// triggered without an entry in `triggers`. If a name is both, the map wins.
void Animation::setTrigger(const std::string& trigger) {
    auto it = triggers.is_object() ? triggers.find(trigger) : triggers.end();
    if (it != triggers.end() && it->is_string()) {
        play(it->get<std::string>());
    } else if (hasState(trigger)) {
        play(trigger);
    } else {
        logError(gameObject().path() + ": Animation has no trigger \"" + trigger + "\"");
    }
}

void Animation::onUpdate() {
    if (!playing_) return;
    const State& state = compiled_[current_];
    time_ += Engine::current().time().deltaTime();
    if (time_ >= state.length) {
        // Wrapping keeps the time past the end, so loops do not drift: with a length of 0.5, a
        // time of 0.58 becomes 0.08. The length test avoids fmod by zero, so a looping state of
        // length 0 ends like one that does not loop.
        if (state.loop && state.length > 0) {
            time_ = std::fmod(time_, state.length);
        } else {
            // Clamped to the end, so that the sample below, which also runs on this last update,
            // leaves the targets at their final values.
            time_ = state.length;
            playing_ = false;
        }
    }
    sample(state, time_);
}

// Skips tracks whose object is gone. Tracks apply in written order, so an alpha track listed after
// a colour track on the same object decides the alpha.
void Animation::sample(const State& state, float t) const {
    for (const Track& track : state.tracks)
        if (track.target) applyTrack(track, t);
}

// Finds the first key later than t and blends from the one before it. With keys [0, 1] and [0.5,
// 0] at t = 0.2, the fraction is 0.2 / 0.5 = 0.4 and the value 0.6. Before the first key its value
// holds, after the last key the last one does.
void Animation::applyTrack(const Track& track, float t) {
    const auto next = std::upper_bound(track.keys.begin(), track.keys.end(), t,
                                       [](float time, const Key& k) { return time < k.time; });
    glm::vec4 v;
    if (next == track.keys.begin()) {
        v = next->value;
    } else if (next == track.keys.end() || track.property == Property::Active) {
        // An active track takes the earlier key here, as on and off have nothing in between.
        v = std::prev(next)->value;
    } else {
        const Key& a = *std::prev(next);
        const float span = next->time - a.time;
        v = span > 0 ? glm::mix(a.value, next->value, (t - a.time) / span) : next->value;
    }
    GameObject& o = *track.target;
    Transform& tr = o.transform();
    switch (track.property) {
        case Property::Position:
            tr.setLocalPosition(glm::vec3(v));
            break;
        case Property::Rotation:
            tr.setLocalEulerAngles(glm::vec3(v));
            break;
        case Property::Scale:
            tr.setLocalScale(glm::vec3(v));
            break;
        case Property::Color:
            o.getComponent<Graphic>()->color = {v.r, v.g, v.b, v.a};
            break;
        case Property::Alpha:
            // Touches alpha alone, so the colour set elsewhere stays.
            o.getComponent<Graphic>()->color.a = v.x;
            break;
        case Property::Active:
            o.setActive(v.x > 0.5f);
            break;
    }
}

}  // namespace sky
