#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/object_ref.h"
#include "platform/ui/selectable.h"

namespace sky {

class RectTransform;

// A thumb stick: the finger drags the thumb away from the centre, at most `travel` of the
// element's half size, and the stick reads where it is (each axis -1 to 1, y up). Sideways it
// holds the input axis `horizontalAxis`; pushed up or down past `deadZone` it holds `upKey` or
// `downKey` like a touch button. Let go, it snaps back to the centre. `thumb`, when given,
// follows the stick.
class Joystick : public Selectable {
public:
    std::string horizontalAxis = "Horizontal";
    std::string upKey = "w";
    std::string downKey = "s";
    float deadZone = 0.3f;
    // Sideways, a small wobble of the thumb steers nothing.
    float sideDeadZone = 0.1f;
    float travel = 0.6f;
    ComponentRef<RectTransform> thumb;

    const glm::vec2& stick() const { return stick_; }
    // The sideways reading past the dead zone, -1 to 1.
    float horizontal() const;

    void describe(Fields& f) override;
    void onUpdate() override { hold(); }
    void onDisable() override;

protected:
    void pressed(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void released(const PointerEvent& e, bool over) override;
    void cancelled() override;

private:
    static constexpr int kNoFinger = -1;
    void follow(const PointerEvent& e);
    void centre();
    void hold();
    void holdKey(const std::string& key, bool wanted, bool& heldNow);

    glm::vec2 stick_{0.0f};
    int finger_ = kNoFinger;
    float heldAxis_ = 0.0f;
    bool upHeld_ = false;
    bool downHeld_ = false;
};

}  // namespace sky
