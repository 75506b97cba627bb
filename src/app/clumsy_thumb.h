#pragma once

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"

namespace sky {

class Engine;

// The clumsy pilot's other thumb, beside the bot that plays the level (--bot clumsy): it holds
// the throttle and a steering key while a level's briefing and cut-scene still show, taps the
// screen once while a fade darkens it, taps FLY a second time just after the bot pressed it, and
// pauses the game at random moments and resumes it a moment later; all drawn from its seed, through
// the player's own inputs, with a finger of its own.
class ClumsyThumb : public EngineSystem {
public:
    ClumsyThumb(Engine& engine, std::uint32_t seed);

    void endFrame() override;
    // The run is over: it lets go of what it holds.
    void release();

private:
    void holdThroughBriefing();
    void tapFades();
    void doubleTapFly(double now);
    void pauseAndResume(double now);
    bool tapAt(const glm::vec2& at);
    bool tapPath(const char* path);

    Engine& engine_;
    std::mt19937 draw_;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
    bool holding_ = false;
    bool fadeTapped_ = false;
    const char* steer_ = "a";
    // FLY pressed by the bot: tapped again at this unscaled time, at its place.
    bool flyWasPressed_ = false;
    double secondFlyAt_ = -1.0;
    glm::vec2 flyAt_{0.0f};
    double nextPause_ = -1.0;
    double resumeAt_ = -1.0;
};

}  // namespace sky
