#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// A triangle list in object space. Outward faces wind counter-clockwise by the right-hand rule.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    float boundingRadius = 0;  // around the object-space origin
    // How far, at most, its faceted surface strays from the round shape it stands for.
    float surfaceError = 0;
};

// The shapes scenes build everything from. Sizes are one unit (box 1×1×1, sphere and cone 1 wide,
// cylinder and capsule 1 wide and 2 tall, plane 1×1 facing up, ramp 1×1×1 rising toward +Z,
// torus 1 wide with a 0.2 thick tube around Z), centred on the origin.
inline constexpr std::array<std::string_view, 8> kMeshNames = {
    "box", "sphere", "cylinder", "capsule", "cone", "torus", "ramp", "plane"};

// Round shapes come in levels of detail, 0 the finest, each with about half the segments of the
// one before, for things that look smaller on screen. Flat shapes are the same at every level.
inline constexpr int kDetailLevels = 3;

// The index of a mesh name in kMeshNames, or -1.
int meshIndex(std::string_view name);
// Whether a mesh has coarser levels of detail of its own (flat shapes need none).
bool hasCoarserDetail(int index);
// Built on first use and shared by every renderer for the life of the program.
const MeshData& builtinMesh(int index, int detail = 0);

}  // namespace sky
