/*
 * Turns mesh and texture names into ids and signs the component in and out of the renderer's list.
 * Both names are resolved on creation and again after either setter, so the renderer sorts and
 * draws by number and compares no strings per frame.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/render/mesh_data.h"
#include "platform/render/renderer.h"
#include "platform/scene/fields.h"

namespace sky {

void MeshRenderer::describe(Fields& f) {
    f("mesh", mesh_, oneOf(kMeshNames))("color", color)("emission", emission)("texture", texture_);
    f("textureTiling", textureTiling);
}

void MeshRenderer::onCreate() {
    resolve();
}
void MeshRenderer::onEnable() {
    Engine::current().renderer().add(*this);
}
void MeshRenderer::onDisable() {
    Engine::current().renderer().remove(*this);
}

void MeshRenderer::setMesh(const std::string& name) {
    mesh_ = name;
    resolve();
}

void MeshRenderer::setTexture(const std::string& name) {
    texture_ = name;
    resolve();
}

void MeshRenderer::resolve() {
    // An unknown name leaves -1 here, which Renderer::prepare skips; the texture below is resolved
    // all the same.
    meshId_ = meshIndex(mesh_);
    if (meshId_ < 0) {
        std::string known;
        for (std::string_view n : kMeshNames)
            known += (known.empty() ? "" : ", ") + std::string(n);
        logWarning("MeshRenderer on " + gameObject().path() + ": no mesh named \"" + mesh_ +
                   "\" (" + known + "); it draws nothing");
    }
    textureId_ = Engine::current().renderer().textureId(texture_);
}

}  // namespace sky
