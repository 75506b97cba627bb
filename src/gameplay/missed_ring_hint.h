#pragma once

#include <string>

#include "platform/core/component.h"

namespace sky {

class GameManager;

// The tutorial's word to a player who flew past its ring: while the flying vehicle is more
// than `beyondMetres` past the ring's plane, `message` shows `text` (the arrow and the edge
// marker point back at the ring, which stays up to be flown through again) and a button for
// `tryAgain`, which puts the vehicle at `retryPoint` on the way to the ring, flying along it at
// `retrySpeed`, to fly straight on once more; no guide runs again. It goes once the vehicle is back
// before the ring or the tutorial is complete.
class MissedRingHint : public Component {
public:
    ComponentRef<GameManager> gm;
    ObjectRef ring;
    ObjectRef message;
    ObjectRef completePanel;
    ObjectRef retryPoint;
    float retrySpeed = 0.0f;  // metres a second
    std::string text = "You missed the ring: follow the arrow back to it, or try again";
    float beyondMetres = 40.0f;

    void describe(Fields& f) override;
    void onUpdate() override;
    void tryAgain();

    bool showing() const { return showing_; }

private:
    bool past() const;

    bool showing_ = false;
};

}  // namespace sky
