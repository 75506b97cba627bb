#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace sky {

class MeshRenderer;

// Fades a checkpoint ring and its number as the camera comes close, so that a ring the player
// flies through never fills the screen: fully drawn from `clearDistance` out, gone at
// `nearDistance`. The camera is the rig tagged "MainCamera", found when the ring first shows.
class RingFade : public Component {
public:
    float nearDistance = 6.0f;
    float clearDistance = 18.0f;

    void describe(Fields& f) override;
    void onStart() override;
    void onLateUpdate() override;

    // The share of the ring drawn now, 0 to 1.
    float opacity() const { return opacity_; }

private:
    struct Part {
        ComponentRef<MeshRenderer> renderer;
        float alpha;
    };
    std::vector<Part> parts_;
    ObjectRef camera_;
    float opacity_ = 1.0f;
};

}  // namespace sky
