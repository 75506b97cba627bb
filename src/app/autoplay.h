#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"

namespace sky {

class Engine;
class GameObject;

// What the bot is asked to play: "career:N" for career level N (1 to 15).
struct AutoplayPlan {
    int careerLevel = 0;
    static std::optional<AutoplayPlan> parse(const std::string& text);
};

// The built-in player: it sets the keys a player's way through the menus would set, then plays
// the gameplay scene through the inputs a player has — on-screen buttons pressed at their place
// on screen, and keys held — never by moving objects itself. After each frame it looks at the
// scene and chooses what to press in the next. It ends the run with one "result:" line.
class AutoplayBot : public EngineSystem {
public:
    static constexpr double kGiveUpSeconds = 300.0;

    AutoplayBot(Engine& engine, AutoplayPlan plan);

    // The preference keys of the menus' path, before the gameplay scene starts.
    void prepare();
    static const char* sceneToPlay() { return "Scifi Gameplay"; }

    void endFrame() override;

    bool finished() const { return finished_; }
    int exitStatus() const { return succeeded_ ? 0 : 1; }
    // Ends with a failure when the run stops before the level does.
    void giveUp(const std::string& reason);

private:
    void finish(bool succeeded, const std::string& detail);
    bool shown(const char* path) const;
    // Presses and releases an on-screen button over two frames; false when it is not there.
    bool tap(const char* path);
    void ride();
    void fly(GameObject& jet, const GameObject& arrow);
    bool stuck(const GameObject& jet);
    void holdOnly(const char* a, const char* b);

    Engine& engine_;
    AutoplayPlan plan_;
    int startBalance_ = 0;
    // A jet pressed against a wall hardly moves: the bot then climbs and turns away a while.
    glm::vec3 lastPlace_{0.0f};
    double lastPlaceTime_ = -1.0;
    double escapeUntil_ = -1.0;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
    bool finished_ = false;
    bool succeeded_ = false;
};

}  // namespace sky
