#include "platform/render/mesh_data.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sky {

namespace {

constexpr float kPi = glm::pi<float>();
// Segments around round shapes at each level of detail: the finest is smooth enough under the
// game's lighting up close, and few vertices, since thousands of instances are drawn each frame
// on phones.
constexpr int kAround[kDetailLevels] = {20, 10, 6};

// How far the middle of a chord of a circle cut into `segments` lies inside the circle.
float sagitta(float radius, int segments) {
    return radius * (1.0f - std::cos(kPi / float(segments)));
}

class MeshBuilder {
public:
    std::uint16_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh_.vertices.push_back({p, glm::normalize(n), uv});
        return std::uint16_t(mesh_.vertices.size() - 1);
    }
    // Winds the triangle so that it faces along its vertices' normals, whatever order it is given.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = mesh_.vertices;
        glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat face with one normal, on the side `outward` points to: corners in order around it.
    void flatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        glm::vec3 n = facing(glm::cross(b - a, c - a), outward);
        quad(vertex(a, n, {0, 0}), vertex(b, n, {1, 0}), vertex(c, n, {1, 1}),
             vertex(d, n, {0, 1}));
    }
    void flatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        glm::vec3 n = facing(glm::cross(b - a, c - a), outward);
        triangle(vertex(a, n, {0, 0}), vertex(b, n, {1, 0}), vertex(c, n, {0, 1}));
    }
    // A grid of rows × columns quads whose vertices come from `at(u, v)` with u, v in [0, 1].
    template <class F>
    void grid(int columns, int rows, F at) {
        auto first = std::uint16_t(mesh_.vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                glm::vec2 uv(float(c) / columns, float(r) / rows);
                auto [p, n] = at(uv.x, uv.y);
                vertex(p, n, uv);
            }
        auto index = [&](int c, int r) { return std::uint16_t(first + r * (columns + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                quad(index(c, r), index(c + 1, r), index(c + 1, r + 1), index(c, r + 1));
    }
    // A flat disc at height y facing along `up` (±1).
    void disc(float y, float radius, float up, int segments) {
        glm::vec3 n(0, up, 0);
        std::uint16_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        std::uint16_t previous = 0;
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * float(i) / segments;
            std::uint16_t v = vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            if (i > 0) triangle(centre, previous, v);
            previous = v;
        }
    }
    static glm::vec3 facing(glm::vec3 n, glm::vec3 outward) {
        return glm::dot(n, outward) < 0 ? -n : n;
    }
    MeshData finish(float surfaceError = 0) {
        for (const Vertex& v : mesh_.vertices)
            mesh_.boundingRadius = std::max(mesh_.boundingRadius, glm::length(v.position));
        mesh_.surfaceError = surfaceError;
        return std::move(mesh_);
    }

private:
    MeshData mesh_;
};

struct Surface {
    glm::vec3 position;
    glm::vec3 normal;
};

glm::vec3 ring(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

MeshData box() {
    MeshBuilder b;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-h, h}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            b.flatQuad(n - u - v, n + u - v, n + u + v, n - u + v, n);
        }
    return b.finish();
}

MeshData sphere(int around) {
    MeshBuilder b;
    b.grid(around, around / 2, [](float u, float v) {
        float theta = 2 * kPi * u, phi = kPi * (v - 0.5f);
        glm::vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi),
                    std::cos(phi) * std::sin(theta));
        return Surface{0.5f * n, n};
    });
    // Faceted both ways: a face's middle sinks by both chords' sagittas.
    return b.finish(2 * sagitta(0.5f, around));
}

MeshData cylinder(int around) {
    MeshBuilder b;
    b.grid(around, 1, [](float u, float v) {
        float a = 2 * kPi * u;
        return Surface{ring(a, 0.5f, 2 * v - 1), ring(a, 1, 0)};
    });
    b.disc(1, 0.5f, 1, around);
    b.disc(-1, 0.5f, -1, around);
    return b.finish(sagitta(0.5f, around));
}

// Two half spheres joined by a tube: 1 wide, 2 tall.
MeshData capsule(int around) {
    MeshBuilder b;
    const int capRows = std::max(2, around / 4);
    b.grid(around, 2 * capRows + 1, [capRows](float u, float v) {
        float a = 2 * kPi * u;
        int row = int(std::lround(v * (2 * capRows + 1)));
        bool upper = row > capRows;
        int capRow = upper ? row - 1 : row;  // the tube is the row between the two caps
        float phi = kPi * (float(capRow) / (2 * capRows) - 0.5f);
        glm::vec3 n = ring(a, std::cos(phi), std::sin(phi));
        return Surface{0.5f * n + glm::vec3(0, upper ? 0.5f : -0.5f, 0), n};
    });
    return b.finish(sagitta(0.5f, around) + sagitta(0.5f, 4 * capRows));
}

MeshData cone(int around) {
    MeshBuilder b;
    const float slope = 0.5f;  // radius over height: the side normal leans up by this much
    const int segments = around;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        float mid = 0.5f * (a0 + a1);
        auto side = [&](float a) { return ring(a, 1, slope); };
        b.triangle(b.vertex({0, 0.5f, 0}, side(mid), {0.5f, 1}),
                   b.vertex(ring(a0, 0.5f, -0.5f), side(a0), {float(i) / segments, 0}),
                   b.vertex(ring(a1, 0.5f, -0.5f), side(a1), {float(i + 1) / segments, 0}));
    }
    b.disc(-0.5f, 0.5f, -1, segments);
    return b.finish(sagitta(0.5f, segments));
}

// A ring in the XY plane, so that something flying along Z passes through it.
MeshData torus(int around) {
    MeshBuilder b;
    const float major = 0.4f, minor = 0.1f;
    // A tube seen only a few pixels thick needs no more than three sides.
    const int ring = around + around / 2, tube = around < 10 ? 3 : std::max(4, around / 3);
    b.grid(ring, tube, [&](float u, float v) {
        float a = 2 * kPi * u, t = 2 * kPi * v;
        glm::vec3 centre(major * std::cos(a), major * std::sin(a), 0);
        glm::vec3 out(std::cos(a), std::sin(a), 0);
        glm::vec3 n = std::cos(t) * out + std::sin(t) * glm::vec3(0, 0, 1);
        return Surface{centre + minor * n, n};
    });
    return b.finish(sagitta(major + minor, ring) + sagitta(minor, tube));
}

// A wedge: full height at +Z, nothing at -Z.
MeshData ramp() {
    MeshBuilder b;
    const float h = 0.5f;
    glm::vec3 lowLeft(-h, -h, -h), lowRight(h, -h, -h);
    glm::vec3 backLeft(-h, -h, h), backRight(h, -h, h), topLeft(-h, h, h), topRight(h, h, h);
    const glm::vec3 inside(0, -h / 3, h / 3);
    auto quad = [&](glm::vec3 a, glm::vec3 c, glm::vec3 d, glm::vec3 e) {
        b.flatQuad(a, c, d, e, (a + c + d + e) * 0.25f - inside);
    };
    auto triangle = [&](glm::vec3 a, glm::vec3 c, glm::vec3 d) {
        b.flatTriangle(a, c, d, (a + c + d) / 3.0f - inside);
    };
    quad(lowLeft, lowRight, backRight, backLeft);  // bottom
    quad(backLeft, backRight, topRight, topLeft);  // back wall
    quad(lowLeft, topLeft, topRight, lowRight);    // slope
    triangle(lowLeft, backLeft, topLeft);
    triangle(lowRight, topRight, backRight);
    return b.finish();
}

MeshData plane() {
    MeshBuilder b;
    const float h = 0.5f;
    b.flatQuad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return b.finish();
}

}  // namespace

int meshIndex(std::string_view name) {
    for (std::size_t i = 0; i < kMeshNames.size(); ++i)
        if (kMeshNames[i] == name) return int(i);
    return -1;
}

bool hasCoarserDetail(int index) {
    std::string_view name = kMeshNames.at(std::size_t(index));
    return name != "box" && name != "ramp" && name != "plane";
}

const MeshData& builtinMesh(int index, int detail) {
    using Level = std::array<MeshData, kMeshNames.size()>;
    static const std::array<Level, kDetailLevels> levels = [] {
        std::array<Level, kDetailLevels> made;
        for (int d = 0; d < kDetailLevels; ++d) {
            const int n = kAround[d];
            made[std::size_t(d)] = {box(),   sphere(n), cylinder(n), capsule(n),
                                    cone(n), torus(n),  ramp(),      plane()};
        }
        return made;
    }();
    const int level = hasCoarserDetail(index) ? std::clamp(detail, 0, kDetailLevels - 1) : 0;
    return levels.at(std::size_t(level)).at(std::size_t(index));
}

}  // namespace sky
