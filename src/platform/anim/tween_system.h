#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/easing.h"
#include "platform/core/engine_system.h"
#include "platform/core/object_ref.h"

namespace sky {

class GameObject;
class Image;
class RectTransform;
class Time;
class TweenSystem;

// Identifies a running tween for cancel(); 0 is never used.
using TweenId = int;

// Settings of a tween that was just started, chained: scale(...).ease(...).delay(...).
class TweenBuilder {
public:
    TweenBuilder(TweenSystem& system, std::size_t slot, TweenId id)
        : system_(&system), slot_(slot), id_(id) {}
    TweenBuilder& ease(Ease curve);
    // Seconds before the tween begins; its start value is read when it begins.
    TweenBuilder& delay(float seconds);
    // Runs once, on the frame the tween ends; never for a cancelled tween.
    TweenBuilder& onComplete(std::function<void()> fn);
    // Runs on real time, so it keeps going while the time scale is 0.
    TweenBuilder& ignoreTimeScale(bool ignore = true);
    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }  // NOLINT: a builder stands for its tween

private:
    TweenSystem* system_;
    std::size_t slot_;
    TweenId id_;
};

// The tween facility: animates local scale, local position, anchored position and image fill
// towards a target, plus punch scale and delayed calls, in the frame's tween phase (after
// routines and delayed calls). A duration of zero or less puts the target in place at once and
// calls back on the facility's next update (after its delay, if it has one). A tween whose
// object is destroyed ends silently.
// Tweens live in a pool of slots, so a warm scene starts and runs them without allocating.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(const Time& time);

    TweenBuilder scale(GameObject& object, const glm::vec3& to, float duration);
    TweenBuilder moveLocal(GameObject& object, const glm::vec3& to, float duration);
    TweenBuilder moveAnchored(RectTransform& rect, const glm::vec2& to, float duration);
    TweenBuilder fill(Image& image, float to, float duration);
    // Swings the local scale by up to `amount` and settles back where it started.
    TweenBuilder punchScale(GameObject& object, const glm::vec3& amount, float duration);
    TweenBuilder delayedCall(float seconds, std::function<void()> fn);

    void cancel(TweenId id);
    bool isRunning(TweenId id) const;
    std::size_t runningCount() const { return slots_.size() - free_.size(); }

    void afterRoutines() override;

private:
    friend class TweenBuilder;
    enum class Kind : std::uint8_t { Scale, LocalPosition, AnchoredPosition, Fill, Punch, Call };
    struct Tween {
        TweenId id = 0;  // 0: a free slot
        Kind kind = Kind::Call;
        Ease curve = Ease::Linear;
        bool ignoreTimeScale = false;
        bool started = false;
        std::uint32_t pass = 0;  // the update it was started in is not its own
        ObjectRef object;
        ComponentRefBase component;
        glm::vec3 from{0.0f}, to{0.0f};
        float duration = 0, delay = 0, elapsed = 0;
        std::function<void()> onComplete;
    };

    TweenBuilder start(Kind kind, GameObject* object, Component* component, const glm::vec3& to,
                       float duration);
    Tween* slot(std::size_t index, TweenId id);
    bool targetAlive(const Tween& t) const;
    glm::vec3 current(const Tween& t) const;
    void apply(const Tween& t, float progress);
    void step(std::size_t index, float dt);
    void release(std::size_t index);

    const Time& time_;
    std::vector<Tween> slots_;
    std::vector<std::size_t> free_;
    TweenId nextId_ = 1;
    std::uint32_t pass_ = 0;
};

}  // namespace sky
