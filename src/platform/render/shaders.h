#pragma once

#include <glm/glm.hpp>

namespace sky {

enum class GlFlavour;

// One GLSL body per program, written to the subset GLSL 3.30 core and GLSL ES 3.00 share; the
// version line is added for the context at hand.
struct ShaderSource {
    const char* vertex;
    const char* fragment;
};

extern const ShaderSource kMeshShader;
extern const ShaderSource kSkyShader;
extern const ShaderSource kParticleShader;
extern const ShaderSource kUiShader;

const char* shaderHeader(GlFlavour flavour);

// The mesh program's uPixelRay and uPixelDepth for a view drawn with `projection` into a
// viewport `width` × `height` pixels: from them each pixel finds how far from the eye its point
// lies, for the fog.
struct PixelRays {
    glm::vec4 ray;
    glm::vec4 depth;
};
PixelRays pixelRays(const glm::mat4& projection, int width, int height);

}  // namespace sky
