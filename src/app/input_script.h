#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"

namespace sky {

class Engine;
class GameObject;

// One timed step of an input script: "AT ACTION ARGUMENTS", AT in seconds of game time at time
// scale 1 since the run began.
struct ScriptStep {
    enum class Action {
        Tap,
        Hold,
        Key,
        Shot,
        ExpectScene,
        ExpectShown,
        ExpectHidden,
        PrintPrefs,
        Quit
    };
    int line = 0;
    double at = 0.0;
    Action action = Action::Quit;
    std::string subject;   // the label, text or UI path, the key, the file or the scene
    double seconds = 0.0;  // how long a key is held
};

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // "line N: what is wrong", empty when every line was understood
};

// One step a line; blank lines and everything from a "#" at a line's start or after a space are
// comments. Steps come in time order.
ScriptParse parseInputScript(std::string_view text);
// The file's steps, or an error naming the file and the line.
ScriptParse loadInputScript(const std::string& path);

// Plays a script through the player's inputs: a tap presses and releases the visible,
// interactable button whose text (or UI path) is named, at its place on screen; keys are held
// and released as a keyboard would. A step that cannot act ends the run with a failure naming
// its line, and so does a run that ends before every step has had its turn.
class InputScript : public EngineSystem {
public:
    struct Hooks {
        std::function<bool(const std::string& file)> screenshot;  // false when not written
        std::function<void()> printPrefs;
    };

    InputScript(Engine& engine, std::string file, std::vector<ScriptStep> steps, Hooks hooks);

    void endFrame() override;
    // The run is over: releases what is held and fails if steps were left.
    void runEnded();
    int exitStatus() const { return failed_ ? 1 : 0; }

private:
    void perform(const ScriptStep& step);
    bool tap(const std::string& labelOrPath);
    GameObject* buttonLabelled(const std::string& label) const;
    GameObject* tappable(GameObject* object) const;
    bool shownOnScreen(const std::string& textOrPath) const;
    void expectOnScreen(const ScriptStep& step, bool shown);
    void releaseKeysDue(double now);
    void fail(const ScriptStep& step, const std::string& reason);

    struct HeldKey {
        std::string key;
        double until;
    };

    Engine& engine_;
    std::string file_;
    std::vector<ScriptStep> steps_;
    Hooks hooks_;
    std::size_t next_ = 0;
    std::vector<HeldKey> held_;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
    bool failed_ = false;
    bool quit_ = false;
};

}  // namespace sky
