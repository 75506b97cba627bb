#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace sky {

class Scene;

// A node of a scene: name, tag, layer, active flag, transform, ordered children and components.
// Parents own their children; a scene owns its root objects.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // "Untagged" and the empty tag are the same: no tag.
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag);
    bool compareTag(std::string_view tag) const;
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, with every parent active, in a running scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Handle handle() const { return handle_; }
    Scene* scene() const { return scene_; }
    bool destroyPending() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return children_[i].get(); }
    GameObject* findChild(std::string_view name) const;
    // A path of child names below this object ("Panel/Resume").
    GameObject* find(std::string_view path) const;
    // The names from the scene root down to this object.
    std::string path() const;

    GameObject& createChild(std::string name);
    void addChild(std::unique_ptr<GameObject> child);
    // Moves this object under another (nullptr: a root of its scene). Keeps the world placement
    // when asked to.
    void setParent(GameObject* parent, bool keepWorldPlacement = true);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), Component::hooksOf<T>(), registeredName(typeid(T)));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c, std::uint8_t hooks, std::string_view typeName);
    static std::string_view registeredName(const std::type_info& type);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>(); t && (includeInactive || activeInHierarchy_)) return t;
        for (auto& child : children_)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    std::size_t componentCount() const { return components_.size(); }
    Component* component(std::size_t i) const { return components_[i].get(); }

    // Engine use: scene membership, activation and removal.
    void setScene(Scene* scene);
    void refreshActivation();
    void beginDestroy();
    void markDestroyPending() { destroyPending_ = true; }
    std::unique_ptr<Component> detachComponent(Component& c);
    std::unique_ptr<GameObject> detachChild(GameObject& child);

private:
    void deactivateRoutines();

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Handle handle_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace sky
