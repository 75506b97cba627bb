#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

// A rectangle on screen, in pixels: origin at the top-left corner, y downwards, as window and
// touch coordinates are.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(const glm::vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Places a UI element inside its parent's rectangle, in canvas units (the canvas's reference
// resolution) with y upwards. The anchors are fractions of the parent's rectangle; the pivot is
// a fraction of the element's own; the anchored position moves the pivot from the anchors'
// reference point; sizeDelta is the size beyond the anchors' span (the size itself when both
// anchors meet). The object's local scale scales the element and its children about the pivot.
// On a canvas that keeps to the safe area, a `bleed` element (a dialogue's backdrop) is drawn,
// and stops the pointer, out to the screen's edge wherever it meets the safe area's edge; its
// children stay inside.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    bool bleed = false;

    void describe(Fields& f) override;
};

}  // namespace sky
