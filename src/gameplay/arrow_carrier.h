#pragma once

#include <vector>

#include "platform/core/component.h"

namespace sky {

class myLookAt;

// Carries a mode's guidance arrow on whichever vehicle is out: on the take-off's camera rig
// (ahead of the vehicle it follows) while that rig shows, else, while it has a shown ring to
// point at, on the convert button's jet that flies; it keeps its own offset there. With a `target`
// it aims the arrow at it from the start (the tutorial's one ring). With `bikes` the arrow rides
// on the bike too, and while no ring is shown it points the way to the nearest pad that can
// still take off the fitted part: one of `pads` (wings, propeller) or of `helipads` (rotor).
class ArrowCarrier : public Component {
public:
    ObjectRef arrow;
    ObjectRef rig;
    std::vector<ObjectRef> jets;
    ObjectRef target;
    std::vector<ObjectRef> bikes;
    std::vector<ObjectRef> pads;
    std::vector<ObjectRef> helipads;

    void describe(Fields& f) override;
    void onStart() override;
    void onLateUpdate() override;

private:
    bool aimsAtARing(const myLookAt& look) const;
    GameObject* mount(const myLookAt& look) const;
    GameObject* nearestPad(const GameObject& bike) const;

    const std::vector<ObjectRef>* padsForPart_ = nullptr;
};

}  // namespace sky
