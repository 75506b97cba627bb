#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/component.h"

namespace sky {

// Named states of keyframed tracks, written in the scene or template file:
//
//   "states": { "Flash": { "loop": false, "tracks": [
//       { "path": "Glow", "property": "alpha", "keys": [[0, 1], [0.5, 0]] } ] } },
//   "triggers": { "Shot": "Fire" }
//
// A track animates an object below this one ("path", this object when left out): "localPosition",
// "localRotation" (Euler degrees) or "localScale" ([x, y, z]), "color" ([r, g, b] or
// [r, g, b, a]) or "alpha" (a number) of its image or text, or "active" (true or false, held
// until the next key). Values between keys are linear. A state lasts until its last key unless
// it gives a "length"; a looping state starts over. play(state) always starts from the
// beginning; a trigger plays the state it names. Time is scaled game time.
class Animation : public Component {
public:
    nlohmann::json states = nlohmann::json::object();
    nlohmann::json triggers = nlohmann::json::object();
    std::string defaultState;  // played whenever the component is enabled, if given
    bool playAutomatically = true;

    void play(const std::string& state);
    void setTrigger(const std::string& trigger);
    bool isPlaying() const { return playing_; }
    // The state playing or last played; empty before any.
    std::string currentState() const;
    bool hasState(const std::string& state) const { return findState(state) >= 0; }

    void describe(Fields& f) override;
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

private:
    enum class Property { Position, Rotation, Scale, Color, Alpha, Active };
    struct Key {
        float time;
        glm::vec4 value;
    };
    struct Track {
        ObjectRef target;
        Property property;
        std::vector<Key> keys;
    };
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
    };

    // The first problem of the states and triggers as written; empty when they are sound.
    std::string checkStates() const;
    static std::string checkState(const nlohmann::json& entry);
    static bool readTrack(const nlohmann::json& entry, Track& track, std::string& problem);
    bool aim(const nlohmann::json& entry, Track& track, std::string& problem) const;
    void compile();
    void compileState(const std::string& name, const nlohmann::json& entry,
                      const std::string& where);
    int findState(const std::string& name) const;
    void sample(const State& state, float t) const;
    static void applyTrack(const Track& track, float t);

    std::vector<State> compiled_;
    int current_ = -1;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace sky
