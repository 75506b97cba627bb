#pragma once

namespace sky {

// Game time. Scaled time stops at timeScale 0; unscaled time always runs.
class Time {
public:
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;

    // Inside a physics step this is the fixed step, as the step hooks expect.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    long frameCount() const { return frameCount_; }

    void beginFrame(float unscaledDt) {
        unscaledDeltaTime_ = unscaledDt;
        deltaTime_ = unscaledDt * timeScale;
        unscaledTime_ += unscaledDt;
        time_ += deltaTime_;
    }
    void endFrame() { ++frameCount_; }
    void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    long frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace sky
