#pragma once

#include <vector>

#include "platform/core/component.h"

namespace sky {

class GameManager;
class Image;
class Text;

// The speed of the vehicle in use, as a number and a bar that is full at `fullScale`; the scene
// marks 30 on the bar, where the FLY button wakes, and that mark (`flyMark`) shows only while
// the bike is ridden: flying, or parked for a take-off, there is nothing to wake.
class SpeedReadout : public Component {
public:
    ComponentRef<GameManager> gm;
    ComponentRef<Text> value;
    ComponentRef<Image> bar;
    float fullScale = 100.0f;
    std::vector<ObjectRef> flyMark;

    void describe(Fields& f) override;
    void onUpdate() override;

    // The speed shown now.
    int shown() const { return shown_; }

private:
    void showFlyMark(bool shown);

    int shown_ = -1;
    int markShown_ = -1;
};

}  // namespace sky
