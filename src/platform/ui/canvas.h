#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace sky {

// A screen-space root of UI elements. Canvases draw in ascending sort order and the highest one
// takes the pointer first. On a landscape screen the reference resolution is scaled to the
// screen's height, so a layout keeps its height on every phone and only gains or loses width at
// the sides; on a portrait screen the scale blends between matching the width (0) and the
// height (1). With `safeArea` the children lay out inside the device's safe area.
class Canvas : public Component {
public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    bool safeArea = false;

    // Screen pixels per canvas unit.
    float scaleFactor(const glm::vec2& screenSize) const;

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Engine use: the order canvases of the same sort order were enabled in.
    std::uint64_t enableOrder = 0;
};

}  // namespace sky
