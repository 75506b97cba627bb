/*
 * Copies live object trees and spawns templates while the game runs. Both routes reduce their
 * source to build nodes with flattenObject(), and place() turns these into objects, resolves their
 * references and hands the root to a parent or the active scene. Copying returns a reference; a
 * missing or broken template is logged and gives null.
 */
#include "platform/scene/instantiate.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/logger.h"
#include "platform/core/scene.h"
#include "platform/scene/object_writer.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace sky {

namespace {

GameObject& place(std::vector<BuildNode> nodes, const glm::vec3& position,
                  const glm::quat& rotation, GameObject* parent) {
    Engine& engine = Engine::current();
    SceneBuilder builder(engine.types(), engine.scenes().templates(), std::move(nodes));
    builder.buildAll();
    // Must come before takeRoots(), since path lookups search the roots the builder still holds.
    builder.resolve(&engine.activeScene());
    std::unique_ptr<GameObject> root = std::move(builder.takeRoots().front());
    // Taken before root is moved away: ownership changes but the address does not, so the
    // reference can still be returned.
    GameObject& copy = *root;
    // Placed before it goes live, so its onCreate sees where it is.
    copy.transform().setLocalPosition(position);
    copy.transform().setLocalRotation(rotation);
    if (parent) {
        parent->addChild(std::move(root));
    } else {
        engine.activeScene().addRoot(std::move(root));
    }
    return copy;
}

}  // namespace

GameObject& instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent) {
    TemplateLibrary& templates = Engine::current().scenes().templates();
    nlohmann::json written = writeObject(original, FieldWriter::Refs::Handles);
    // With Copy, two children both named "Coin" pass; File would refuse them.
    return place(
        flattenObject(written, "copy of " + original.path(), templates, ObjectSource::Copy),
        position, rotation, parent);
}

GameObject& instantiate(const GameObject& original, GameObject* parent) {
    // Local values are reused as they are: an original at local (1, 0, 0) lands at local (1, 0, 0)
    // under the new parent.
    return instantiate(original, original.transform().localPosition(),
                       original.transform().localRotation(), parent);
}

GameObject* instantiate(const TemplateRef& templ, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent) {
    TemplateLibrary& templates = Engine::current().scenes().templates();
    if (!templates.exists(templ.name)) {
        logError("no template named \"" + templ.name + "\"");
        return nullptr;
    }
    try {
        // An instance without overrides, so the template's own scale stays while place() replaces
        // position and rotation.
        nlohmann::json instance = {{"template", templ.name}};
        return &place(
            flattenObject(instance, templates.fileOf(templ.name), templates, ObjectSource::File),
            position, rotation, parent);
    } catch (const SceneError& e) {
        logError(e.what());
        return nullptr;
    }
}

}  // namespace sky
