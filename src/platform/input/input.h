#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"
#include "platform/input/key_bindings.h"

namespace sky {

// Key states by name ("escape", "a", "space", "mouse 0" …): held, went down this frame, went up
// this frame. Devices, the on-screen buttons and tests set what is held; the frame start turns
// that into down and up edges. Escape and the phone's back button are both "escape".
//
// Beside keys: the axes "Mouse X", "Mouse Y" (mouse movement this frame) and
// "Mouse ScrollWheel" (wheel steps this frame), axes held by on-screen controls ("Horizontal":
// a steering wheel or a thumb stick, -1 left to 1 right), the button "Fire1" (left mouse button
// or left ctrl), the accelerometer in units of g, and the cursor lock.
class Input : public EngineSystem {
public:
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;

    // What the devices say is held now; takes effect at the next frame start.
    void setHeld(std::string_view name, bool held);
    // A keyboard key as the player pressed it: it holds the game key it is bound to (see
    // KeyBindings) until it is released, even if the bindings change meanwhile.
    void setKeyboardKey(std::string_view key, bool down);
    // The last keyboard key pressed since this was last asked, once; "" when none.
    std::string takePressedKey();
    KeyBindings& bindings() { return bindings_; }
    // Held for exactly one frame: down next frame, up the frame after.
    void tap(std::string_view name);
    // The touch-input rig: an on-screen button held down answers the key queries of its key,
    // whatever the keyboard says.
    void setTouchHeld(std::string_view name, bool held);

    // Raw axis values of this frame; an unknown axis reads 0.
    float getAxis(std::string_view name) const;
    // An on-screen control holds an axis at a value (clamped to -1..1) until it sets another;
    // like a held key it takes effect at the next frame start, so a frame reads one value.
    void setHeldAxis(std::string_view name, float value);
    // Movement and wheel reported since the last frame start (devices and tests).
    void addMouseMotion(float dx, float dy);
    void addScroll(float steps);

    // Virtual buttons ("Fire1"): held, or went down or up this frame.
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;

    // The device's acceleration in g, device axes. A phone reports its sensor; on the
    // desktop the arrow keys (or a gamepad stick, through setStickTilt) tilt a device held
    // at rest, which reads (0, -1, 0) tipped back by kNeutralPitch.
    glm::vec3 acceleration() const { return acceleration_; }
    // A measured value (a phone's sensor or a test) replaces the desktop's simulated one until
    // cleared.
    void setAcceleration(const glm::vec3& g);
    void clearAcceleration() { measured_ = false; }
    // A stick's position, each axis -1 to 1 (x right, y up).
    void setStickTilt(const glm::vec2& stick) { stick_ = stick; }
    const glm::vec2& stickTilt() const { return stick_; }
    static constexpr float kNeutralPitch = 0.2f;

    bool cursorLocked() const { return cursorLocked_; }
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }

    void beginFrame() override;

    // Key names are matched without regard to case.
    static std::string canonical(std::string_view name);

private:
    struct Key {
        std::string name;
        bool wanted = false;
        bool touched = false;
        bool held = false;
        bool down = false;
        bool up = false;
        bool tapped = false;
    };
    Key* find(std::string_view name);
    const Key* find(std::string_view name) const;
    Key& key(std::string_view name);
    struct HeldAxis {
        std::string name;
        float wanted = 0.0f;
        float value = 0.0f;
    };
    const HeldAxis* findAxis(std::string_view name) const;
    HeldAxis* findAxis(std::string_view name);
    template <class State>
    bool anyKeyOfButton(std::string_view button, State state) const;
    void simulateTilt();

    std::vector<Key> keys_;
    std::vector<HeldAxis> axes_;
    KeyBindings bindings_;
    std::vector<std::pair<std::string, std::string>> keyboardHolds_;  // keyboard key, game key
    std::string pressedKey_;
    glm::vec2 mouse_{0.0f}, pendingMouse_{0.0f};
    float scroll_ = 0.0f, pendingScroll_ = 0.0f;
    glm::vec3 acceleration_{0.0f, -1.0f, -kNeutralPitch};
    glm::vec2 stick_{0.0f};
    bool measured_ = false;
    bool cursorLocked_ = false;
};

}  // namespace sky
