/*
 * Holds the GLSL of the mesh, sky, particle and UI programs, and works out the constants by which
 * the mesh program finds its fog distance. The bodies carry no version line: shaderHeader() gives
 * it, and defines such as TEXTURED or SPRITE belong between the two. A define has to reach both
 * stages, because it decides which values pass from vertex to fragment. Attribute locations are
 * written into the text, so vertex layouts have to change together with it.
 */
#include "platform/render/shaders.h"

#include "platform/render/window.h"

namespace sky {

// GLSL wants #version ahead of everything but comments and blanks, so this text goes first. The ES
// header also sets a float precision, since ES fragment shaders have no default one; both headers
// end in a newline, so that a directive can follow.
const char* shaderHeader(GlFlavour flavour) {
    return flavour == GlFlavour::Es30 ? "#version 300 es\nprecision highp float;\n"
                                      : "#version 330 core\n";
}

// Fog is shared by the mesh and particle programs: how much of it lies `d` from the eye.
#define SKY_FOG                                                                  \
    "uniform vec3 uFog;\n" /* start, end, on */                                  \
    "uniform vec3 uFogColor;\n"                                                  \
    "float fogAmount(float d) {\n"                                               \
    "    if (uFog.z < 0.5) return 0.0;\n"                                        \
    "    return clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);\n" \
    "}\n"

// Placement arrives as rows, so each world coordinate is one dot product. The normal's shortcut
// holds for rotation and scale but not for shear: with x stretched 2×, the normal's x is divided
// by 4 and multiplied by 2, leaving the half it needs. The 1e-8 floor keeps an axis scaled to zero
// from dividing by zero. Lengths come out wrong on the way, hence the normalize() in the fragment
// stage. Ambient light runs from half strength on a face pointing down to full on one pointing up.
// Fog from 10 to 30 covers half the colour at distance 20.
const ShaderSource kMeshShader = {
    R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aPlacementX;  // the model matrix's rows
layout(location = 4) in vec4 aPlacementY;
layout(location = 5) in vec4 aPlacementZ;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
layout(location = 8) in vec2 aTiling;
uniform mat4 uViewProjection;
// Fewer values to interpolate make each triangle cheaper to set up: the colours are the same
// across an object, only a texture needs coordinates, and fog finds its distance without any.
out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vEmission;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aPlacementX, local), dot(aPlacementY, local), dot(aPlacementZ, local));
    // The inverse transpose of a rotation and scale, without an inverse: R S^-1 = M S^-2, where
    // the scales squared are the lengths squared of the matrix's columns.
    vec3 scale2 = aPlacementX.xyz * aPlacementX.xyz + aPlacementY.xyz * aPlacementY.xyz +
                  aPlacementZ.xyz * aPlacementZ.xyz;
    vec3 n = aNormal / max(scale2, vec3(1e-8));
    vNormal = vec3(dot(aPlacementX.xyz, n), dot(aPlacementY.xyz, n), dot(aPlacementZ.xyz, n));
#ifdef TEXTURED
    vUv = aUv * aTiling;
#endif
    vColor = aColor;
    vEmission = aEmission.rgb;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
    SKY_FOG R"(in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vEmission;
#ifdef TEXTURED
in vec2 vUv;
#endif
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uPixelRay;
uniform vec4 uPixelDepth;
layout(location = 0) out vec4 fragColor;
// How far from the eye the point under this pixel lies, from the pixel's place in the window:
// the view's depth follows from the window's, and across the view, the ray from the eye.
float eyeDistance() {
    float depth = (uPixelDepth.x * gl_FragCoord.z + uPixelDepth.y) / gl_FragCoord.w;
    float spread = uPixelDepth.z * depth + uPixelDepth.w;  // the depth in a perspective, else 1
    vec2 across = (uPixelRay.xy * gl_FragCoord.xy + uPixelRay.zw) * spread;
    return length(vec3(across, depth));
}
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
    fragColor = vec4(mix(lit, uFogColor, fogAmount(eyeDistance())), base.a);
}
)"};

// Needs no vertex buffer: vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), a triangle
// that holds the whole screen. Its depth is the far plane's, 1.0, so a depth test of LESS against
// a buffer cleared to 1 would reject it. The square root makes the colour change fastest near the
// horizon: at a height of 0.25 the sky is already halfway to uTop.
const ShaderSource kSkyShader = {
    R"(uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    // One triangle that covers the screen. The near and far planes each lie at one depth, so
    // the points on them under each pixel, and the ray between them, are linear across the
    // screen: the ray interpolates exactly, and no pixel divides.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
    R"(in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 direction = normalize(vRay);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uBottom, sqrt(-up));
    fragColor = vec4(color, 1.0);
}
)"};

// Corners at ±1 span the full aSize, because of the 0.5, along the camera's right and up, so the
// quad faces the viewer. Opacity fades as (1 - r²)²: 0.5625 of it is left at r = 0.5, and none
// from r = 1 on, which hides the quad's corners. The colour leaves without being multiplied by
// alpha, unlike the UI program's.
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
uniform vec3 uCameraPosition;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
void main() {
    float falloff = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    float alpha = vColor.a * falloff * falloff;
    float fog = fogAmount(length(vWorld - uCameraPosition));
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

// Window x = (ndc x + 1) × width / 2, and view x = ndc x / P00, times the depth in a perspective.
// A view's depth is the clip w in a perspective (1 / gl_FragCoord.w), and linear in the window's
// depth (0 to 1) in an orthographic view, whose w is 1.
PixelRays pixelRays(const glm::mat4& projection, int width, int height) {
    const float sx = projection[0][0], sy = projection[1][1];
    PixelRays rays;
    // Scale in xy, offset in zw, both to be multiplied by depth in a perspective. With width 800
    // and sx 2, x gets 0.00125 and -0.5: pixel 400 gives 0 and pixel 800 gives 0.5, which is 1 /
    // sx. The projection's off-centre terms are not read, so the view has to be symmetric about
    // its axis.
    rays.ray = {2.0f / (float(width) * sx), 2.0f / (float(height) * sy), -1.0f / sx, -1.0f / sy};
    // Column 2, row 3 feeds view z into the clip w: nonzero in a perspective, zero in an
    // orthographic projection.
    if (projection[2][3] != 0) {
        rays.depth = {0, 1, 1, 0};
    } else {
        const float sz = projection[2][2], oz = projection[3][2];
        // Solves ndc z = sz × z + oz for z, with ndc z = 2 × window depth - 1. This is the view's
        // z, negative ahead of a camera that looks down -z; the shader takes a length, where the
        // sign drops out. The last pair makes the spread 1, as orthographic rays do not widen with
        // depth.
        rays.depth = {2.0f / sz, (-1.0f - oz) / sz, 0, 1};
    }
    return rays;
}

}  // namespace sky
