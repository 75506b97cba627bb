#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/color.h"

namespace sky {

// Linear fog: nothing below `start`, the fog colour alone beyond `end` (distances from the camera).
struct FogSettings {
    bool enabled = false;
    float start = 0;
    float end = 1000;
    Color color{0.05f, 0.07f, 0.20f, 1};
};

// The one directional light, shining along `direction`, and the ambient light everywhere.
struct LightSettings {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));
    Color color{0.75f, 0.8f, 1.0f, 1};
    float intensity = 1;
    Color ambient{0.18f, 0.2f, 0.32f, 1};
};

// The gradient cameras clear to: zenith, horizon and below the horizon.
struct SkySettings {
    Color top{0.03f, 0.02f, 0.12f, 1};
    Color horizon{0.20f, 0.10f, 0.38f, 1};
    Color bottom{0.04f, 0.05f, 0.14f, 1};
};

struct RenderSettings {
    FogSettings fog;
    LightSettings light;
    SkySettings sky;
};

// Reads the "fog", "light" and "sky" entries of a scene's settings over the defaults. A value of
// the wrong kind keeps its default and is named in `problems` ("fog.end: expected a number").
RenderSettings readRenderSettings(const nlohmann::json& settings, std::string& problems);

}  // namespace sky
