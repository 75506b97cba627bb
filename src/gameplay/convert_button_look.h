#pragma once

#include "platform/core/component.h"

namespace sky {

class Graphic;

// How the FLY button shows whether it is awake: asleep, its label and edge are dimmed with the
// button; when it wakes it pulses once and its audio source plays a short chime.
class ConvertButtonLook : public Component {
public:
    ComponentRef<Graphic> label;
    ComponentRef<Graphic> edge;
    float asleepAlpha = 0.3f;
    float pulse = 0.18f;  // how much the button swells when it wakes
    float pulseSeconds = 0.4f;

    void describe(Fields& f) override;
    void onStart() override;
    void onUpdate() override;

    bool awake() const { return awake_; }

private:
    void look(bool awake);

    bool awake_ = false;
};

}  // namespace sky
