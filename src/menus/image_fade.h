#pragma once

#include "platform/core/component.h"
#include "platform/time/routine.h"

namespace sky {

class Image;

// Fades a full-screen black image in (to black) or out (from black) over about a second of
// game time, by the frame time each frame; it fades in on its first frame. A fade ends on the
// last alpha it set inside [0, 1].
class ImageFade : public Component {
public:
    ComponentRef<Image> img;

    void describe(Fields& f) override;
    void onStart() override;

    void FadeImageIN();
    void FadeImageOut();
    // false fades in, true fades out.
    Routine FadeImage(bool fadeAway);

private:
    void startFade(bool fadeAway);

    RoutineId fading_ = 0;
};

}  // namespace sky
