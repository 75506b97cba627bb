#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/scene/field_io.h"
#include "platform/scene/scene_document.h"

namespace sky {

class GameObject;
class Scene;
class TypeRegistry;
class TemplateLibrary;

// Turns build nodes into objects and components, a few at a time if asked, then resolves the
// references between them. The objects are not live until they are placed in a live scene.
// Every problem is a SceneError that names the file, the object path and the field.
class SceneBuilder {
public:
    SceneBuilder(const TypeRegistry& types, TemplateLibrary& templates,
                 std::vector<BuildNode> nodes);
    ~SceneBuilder();

    // Builds up to `budget` more objects; true once all are built.
    bool buildSome(std::size_t budget);
    void buildAll() { buildSome(nodes_.size()); }
    std::size_t builtCount() const { return next_; }
    std::size_t totalCount() const { return nodes_.size(); }

    // Resolves references: relative paths inside a template's objects first, then among the
    // built objects, then in `outer` (the running scene, for copies and templates placed in it).
    void resolve(const Scene* outer);

    std::vector<std::unique_ptr<GameObject>> takeRoots();

private:
    void buildNode(std::size_t index);
    void buildComponent(const nlohmann::json& entry, GameObject& object, std::size_t index,
                        const std::string& listFile, const std::string& place);
    GameObject* findPath(const std::string& path, int node, const Scene* outer) const;
    void resolveOne(PendingRef& ref, const Scene* outer);

    const TypeRegistry& types_;
    TemplateLibrary& templates_;
    std::vector<BuildNode> nodes_;
    std::vector<GameObject*> built_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<PendingRef> refs_;
    std::map<std::uint64_t, GameObject*> objectCopies_;  // written handle -> copy
    std::map<std::uint64_t, Component*> componentCopies_;
    std::size_t next_ = 0;
};

}  // namespace sky
