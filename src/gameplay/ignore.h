#pragma once

#include "platform/core/component.h"

namespace sky {

// On the player's vehicle: a stunt ring it enters stops being a trigger for anyone for 2 s.
class Ignore : public Component {
public:
    static constexpr float kSeconds = 2.0f;

    void onTriggerEnter(Collider& other) override;

private:
    static Routine enabledCollder(ComponentRef<Collider> _other);
};

}  // namespace sky
