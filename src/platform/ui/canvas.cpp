#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_system.h"

namespace sky {

// Blended in log space, so a screen twice as wide and half as high keeps the scale at 1.
float Canvas::scaleFactor(const glm::vec2& screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    if (screenSize.x >= screenSize.y) return screenSize.y / referenceResolution.y;
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

void Canvas::describe(Fields& f) {
    f("sortOrder", sortOrder, range(-32768, 32767));
    f("referenceResolution", referenceResolution, range(1, 16384));
    f("matchWidthOrHeight", matchWidthOrHeight, range(0, 1));
    f("safeArea", safeArea);
}

void Canvas::onEnable() {
    Engine::current().ui().addCanvas(*this);
}

void Canvas::onDisable() {
    Engine::current().ui().removeCanvas(*this);
}

}  // namespace sky
