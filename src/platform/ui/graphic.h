#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace sky {

// Something a UI element draws: an image or a text. A raycast target stops the pointer, so
// whatever lies beneath it on screen is not hit.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    void describe(Fields& f) override;
};

}  // namespace sky
