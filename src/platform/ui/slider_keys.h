#pragma once

#include <string>

#include "platform/core/component.h"

namespace sky {

// Keys that move the Slider on the same object: while `increaseKey` is held the value rises by
// `rate` of the slider's range per second of game time, while `decreaseKey` is held it falls;
// so a keyboard, a gamepad and on-screen buttons set it as a finger dragging it does.
class SliderKeys : public Component {
public:
    std::string increaseKey;
    std::string decreaseKey;
    float rate = 0.5f;

    void describe(Fields& f) override;
    void onUpdate() override;
};

}  // namespace sky
