#include "platform/render/shaders.h"

#include "platform/render/window.h"

namespace sky {

const char* shaderHeader(GlFlavour flavour) {
    return flavour == GlFlavour::Es30 ? "#version 300 es\nprecision highp float;\n"
                                      : "#version 330 core\n";
}

// Fog and light are shared by the mesh and particle programs.
#define SKY_FOG                                                                  \
    "uniform vec3 uCameraPosition;\n"                                            \
    "uniform vec3 uFog;\n" /* start, end, on */                                  \
    "uniform vec3 uFogColor;\n"                                                  \
    "float fogAmount(vec3 world) {\n"                                            \
    "    if (uFog.z < 0.5) return 0.0;\n"                                        \
    "    float d = length(world - uCameraPosition);\n"                           \
    "    return clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);\n" \
    "}\n"

const ShaderSource kMeshShader = {
    R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
layout(location = 9) in vec2 aTiling;
uniform mat4 uViewProjection;
// Fewer values to interpolate make each triangle cheaper to set up: the colours are the same
// across an object, and only a texture needs coordinates.
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vEmission;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation and scale, without an inverse: R S^-1 = M S^-2.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
#ifdef TEXTURED
    vUv = aUv * aTiling;
#endif
    vColor = aColor;
    vEmission = aEmission.rgb;
    gl_Position = uViewProjection * world;
}
)",
    SKY_FOG R"(in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vEmission;
#ifdef TEXTURED
in vec2 vUv;
#endif
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 fragColor;
void main() {
    // Untextured meshes have a program of their own: a shader pays for both sides of a branch
    // on a software rasteriser and on many phone GPUs.
#ifdef TEXTURED
    vec4 pattern = texture(uTexture, vUv);
#else
    vec4 pattern = vec4(1.0);
#endif
    vec4 base = vColor * pattern;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // Ambient light is a little stronger from above, so that shapes keep their form in the dark.
    float fromAbove = 0.75 + 0.25 * n.y;
    // A texture shapes the glow as well: bright lines of a pattern light up, dark cells do not.
    vec3 lit = base.rgb * (uAmbient * fromAbove + uLightColor * diffuse) + vEmission * pattern.rgb;
    fragColor = vec4(mix(lit, uFogColor, fogAmount(vWorld)), base.a);
}
)"};

const ShaderSource kSkyShader = {
    R"(uniform mat4 uInverseViewProjection;
out vec4 vNear;
out vec4 vFar;
void main() {
    // One triangle that covers the screen. The points under each pixel on the near and far
    // planes are linear in homogeneous form, so they interpolate exactly.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
    R"(in vec4 vNear;
in vec4 vFar;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uBottom, sqrt(-up));
    fragColor = vec4(color, 1.0);
}
)"};

const ShaderSource kParticleShader = {
    R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in vec3 aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = aCentre + 0.5 * (uCameraRight * aCorner.x * aSize.x + uCameraUp * aCorner.y * aSize.y);
    vCorner = aCorner;
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
    SKY_FOG R"(in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
void main() {
    float falloff = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    float alpha = vColor.a * falloff * falloff;
    float fog = fogAmount(vWorld);
    // Glowing particles fade into fog; blended ones take its colour.
    vec3 color = uAdditive > 0.5 ? vColor.rgb * (1.0 - fog) : mix(vColor.rgb, uFogColor, fog);
    fragColor = vec4(color, alpha);
}
)"};

// The UI in screen pixels: plain colour, or (by its define) a sprite, distance-field text or a
// rounded box. Each kind has a program of its own, so that a pixel runs only what it needs: a
// branch's both sides would run for every pixel on a software rasteriser and on many phones.
const ShaderSource kUiShader = {
    R"(#if defined(SPRITE) || defined(TEXT) || defined(ROUNDED_BOX) || defined(LABEL)
#define HAS_UV
#endif
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aShape;
uniform vec2 uScreen;
// An element has one colour and one shape: only what varies across it is interpolated, which
// keeps each triangle cheap to set up.
flat out vec4 vColor;
#ifdef HAS_UV
out vec2 vUv;
#endif
#ifdef ROUNDED_BOX
flat out vec3 vShape;
#endif
void main() {
    vColor = aColor;
#ifdef HAS_UV
    vUv = aUv;
#endif
#ifdef ROUNDED_BOX
    vShape = aShape;
#endif
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)",
    R"(flat in vec4 vColor;
#if defined(SPRITE) || defined(TEXT) || defined(ROUNDED_BOX) || defined(LABEL)
in vec2 vUv;
#endif
#ifdef ROUNDED_BOX
flat in vec3 vShape;
#endif
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = vColor;
#if defined(ROUNDED_BOX)
    vec2 q = abs(vUv) - vShape.xy + vShape.z;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
#elif defined(TEXT)
    float distance = texture(uTexture, vUv).r;
    float edge = max(fwidth(distance) * 0.7, 0.004);
    color.a *= smoothstep(0.5 - edge, 0.5 + edge, distance);
#elif defined(SPRITE)
    color *= texture(uTexture, vUv);
#elif defined(LABEL)
    // Shown pixel for pixel, texel centre on pixel centre: nearest sampling reads each pixel's
    // own texel, and costs a software rasteriser less than texelFetch's integer addressing.
    color.a *= texture(uTexture, vUv).r;
#endif
    // Premultiplied: one blend factor for all four channels is cheaper to blend, and the
    // target's alpha comes out as the separate ONE / ONE_MINUS_SRC_ALPHA blend gave it.
    fragColor = vec4(color.rgb * color.a, color.a);
}
)"};

#undef SKY_FOG

}  // namespace sky
