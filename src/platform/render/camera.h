#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace sky {

// A view of the scene along its object's +Z, drawn in `depth` order (lowest first). It clears to
// the scene's sky gradient ("sky"), to `backgroundColor` ("color"), or only clears depth
// ("depth") so that it draws over the cameras before it.
class Camera : public Component {
public:
    enum class Clear { Sky, Color, Depth };

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    std::string clearFlags = "sky";
    Color backgroundColor{0.05f, 0.07f, 0.2f, 1};
    int depth = 0;

    void describe(Fields& f) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    Clear clear() const;
    // World to camera space, with +Z ahead of the camera.
    glm::mat4 viewMatrix() const;
    // Camera space to GL clip space for a view `aspect` wide per unit of height.
    glm::mat4 projectionMatrix(float aspect) const;
    // Half the height of what the camera sees at `distance` ahead.
    float halfHeightAt(float distance) const;
    // (0, 0) at the bottom left of the view, (1, 1) at the top right; z is the distance ahead.
    glm::vec3 worldToViewportPoint(const glm::vec3& world, float aspect) const;

    int rendererSlot = -1;  // the renderer's bookkeeping
};

}  // namespace sky
