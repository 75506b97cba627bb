#pragma once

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

}  // namespace sky
