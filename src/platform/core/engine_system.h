#pragma once

namespace sky {

class Scene;

// A service that takes part in the frame loop (input, physics, tweens, rendering …). Each phase
// is called in the order the systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before any component hook: read devices, advance key states.
    virtual void beginFrame() {}
    // After the components' onPhysicsStep: step the world, report contacts.
    virtual void physicsStep(float /*step*/) {}
    // After routines and delayed calls: tweens.
    virtual void afterRoutines() {}
    // Last: after onLateUpdate, the frame's removals and a scene switch.
    virtual void endFrame() {}
    // A scene has gone live or is about to leave.
    virtual void sceneStarted(Scene&) {}
    virtual void sceneEnding(Scene&) {}
};

}  // namespace sky
