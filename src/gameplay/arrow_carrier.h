#pragma once

#include <vector>

#include "platform/core/component.h"

namespace sky {

// Carries a mode's guidance arrow on whichever flying vehicle is out: on the take-off's camera
// rig (ahead of the vehicle it follows) while that rig shows, else, while it has a shown ring to
// point at, on the convert button's jet that flies; it keeps its own offset there. With a `target`
// it aims the arrow at it from the start (the tutorial's one ring).
class ArrowCarrier : public Component {
public:
    ObjectRef arrow;
    ObjectRef rig;
    std::vector<ObjectRef> jets;
    ObjectRef target;

    void describe(Fields& f) override;
    void onStart() override;
    void onLateUpdate() override;

private:
    GameObject* mount() const;
};

}  // namespace sky
