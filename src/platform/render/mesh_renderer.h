#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace sky {

// Draws one of the built-in meshes at its object's placement with a simple material: a lit base
// colour, an emission that glows whatever the light, and an optional texture (a file in
// assets/textures/ or a built-in pattern such as "grid"). Objects that share a mesh and texture
// are drawn together in one instanced draw, whatever their colours.
class MeshRenderer : public Component {
public:
    Color color = Color::white();
    Color emission = Color::black();
    glm::vec2 textureTiling{1.0f};  // how often the texture repeats across the mesh

    void describe(Fields& f) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    const std::string& mesh() const { return mesh_; }
    void setMesh(const std::string& name);
    const std::string& texture() const { return texture_; }
    void setTexture(const std::string& name);

    int meshId() const { return meshId_; }        // -1 when the name is not a built-in mesh
    int textureId() const { return textureId_; }  // 0 when untextured
    int rendererSlot = -1;                        // the renderer's bookkeeping

private:
    void resolve();

    std::string mesh_ = "box";
    std::string texture_;
    int meshId_ = 0;
    int textureId_ = 0;
};

}  // namespace sky
