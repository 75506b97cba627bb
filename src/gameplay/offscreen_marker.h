#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

class Text;

// A marker at the edge of the screen pointing towards the checkpoint the guidance arrow aims at,
// shown while that checkpoint is out of view of the camera that draws the world (the chase view
// after FLY, the take-off's camera after a take-off). Lives on a UI area that fills the
// screen; `marker` is its child that is moved to the edge and shown or hidden. The arrow in use
// is the first active one of `arrows` (one per flying vehicle).
class OffscreenMarker : public Component {
public:
    std::vector<ObjectRef> arrows;
    ObjectRef marker;
    ComponentRef<Text> glyph;
    float inset = 0.07f;  // how far in from the screen's edges the marker sits, as a share

    void describe(Fields& f) override;
    void onCreate() override;
    void onDestroy() override;
    void onLateUpdate() override;

    // Every marker of the running scene follows `arrow` too: the guidance arrow of a flying
    // vehicle made while the game runs (a take-off's jet, aircraft or helicopter), which no
    // scene can list.
    static void followEverywhere(const ObjectRef& arrow);

private:
    GameObject* dueCheckpoint() const;
    void place(glm::vec2 direction);

    int side_ = -1;
    static std::vector<OffscreenMarker*> live_;
};

}  // namespace sky
