#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"

namespace sky {

// Key states by name ("escape", "a", "space", "mouse 0" …): held, went down this frame, went up
// this frame. Devices, the on-screen buttons and tests set what is held; the frame start turns
// that into down and up edges.
class Input : public EngineSystem {
public:
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;

    // What the devices say is held now; takes effect at the next frame start.
    void setHeld(std::string_view name, bool held);
    // Held for exactly one frame: down next frame, up the frame after.
    void tap(std::string_view name);

    void beginFrame() override;

    // Key names are matched without regard to case.
    static std::string canonical(std::string_view name);

private:
    struct Key {
        std::string name;
        bool wanted = false;
        bool held = false;
        bool down = false;
        bool up = false;
        bool tapped = false;
    };
    Key* find(std::string_view name);
    const Key* find(std::string_view name) const;
    Key& key(std::string_view name);

    std::vector<Key> keys_;
};

}  // namespace sky
