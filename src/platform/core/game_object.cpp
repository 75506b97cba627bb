/*
 * Keeps the object tree linked and decides which objects are active in it. addChild sets the
 * parent and scene and invalidates the transform before it calls refreshActivation, because that
 * reads those links and may run component hooks. refreshActivation creates and switches an
 * object's components, then goes down to its children. Removal takes two steps: beginDestroy runs
 * while the tree is still whole, and the destructor later frees children, components and the
 * handle.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/type_registry.h"

namespace sky {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {
    handle_ = objectTable().add(this);
}

GameObject::~GameObject() {
    // Children go before the components, the reverse of what member order alone would give. The
    // handle is removed last, so references to this object still resolve while its parts are
    // destroyed.
    children_.clear();
    components_.clear();
    objectTable().remove(handle_);
}

void GameObject::setTag(std::string_view tag) {
    tag_ = tag == "Untagged" ? "" : std::string(tag);
}

bool GameObject::compareTag(std::string_view tag) const {
    return tag == "Untagged" ? tag_.empty() : tag_ == tag;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActivation();
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Takes one name per turn: "Panel/Resume" looks up "Panel", then "Resume" below it. An empty path
// gives this object itself, which Scene::find relies on for a path that names only a root.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        at = at->findChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject& GameObject::createChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    addChild(std::move(child));
    return ref;
}

void GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject& c = *child;
    c.parent_ = this;
    children_.push_back(std::move(child));
    c.setScene(scene_);
    c.transform_.invalidate();
    c.refreshActivation();
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    // scene_ and the active state stay as they were; setParent still reads scene_ after this, and
    // the next addChild or addRoot brings both up to date.
    owned->parent_ = nullptr;
    return owned;
}

// Needs a scene when either the old or the new parent is null. Between two active parents the
// active state does not change, so no activation hooks run.
void GameObject::setParent(GameObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // an object cannot move below itself
    // Read under the old parent, before the links change. Scale is not kept: the object takes on
    // its new parents' scale.
    glm::vec3 position = transform_.position();
    glm::quat rotation = transform_.rotation();
    std::unique_ptr<GameObject> self =
        parent_ ? parent_->detachChild(*this) : scene_->releaseRoot(*this);
    if (parent) {
        parent->addChild(std::move(self));
    } else {
        Scene* scene = scene_;
        scene->addRoot(std::move(self));
    }
    if (keepWorldPlacement) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
    }
}

std::string_view GameObject::registeredName(const std::type_info& type) {
    return Engine::exists() ? Engine::current().types().nameOf(type) : std::string_view();
}

Component& GameObject::attach(std::unique_ptr<Component> c, std::uint8_t hooks,
                              std::string_view typeName) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.hooks_ = hooks;
    // Owner, hooks and handle are in place before onCreate, which may use them. On an inactive
    // object onCreate waits for refreshActivation.
    ref.handle_ = componentTable().add(&ref);
    ref.typeName_ = typeName;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        ref.created_ = true;
        ref.onCreate();
        ref.refreshActiveEnabled();
    }
    return ref;
}

std::unique_ptr<Component> GameObject::detachComponent(Component& c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it == components_.end()) return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

void GameObject::setScene(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setScene(scene);
}

void GameObject::refreshActivation() {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // With the flags unchanged the walk ends here, since the children's state depends on this one.
    // A child switched off by itself therefore stays off when its parent comes back.
    bool now = activeSelf_ && parentActive && !destroying_ && scene_ && scene_->isLive();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!now) deactivateRoutines();
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now && !c.created_) {
            // Set before the call, so a hook that toggles this object and re-enters here does not
            // run onCreate twice.
            c.created_ = true;
            c.onCreate();
        }
        c.refreshActiveEnabled();
    }
    for (std::size_t i = 0; i < children_.size();) {
        GameObject* child = children_[i].get();
        child->refreshActivation();
        // A child may leave while it activates (a service moving to the persistent scene);
        // its next sibling then sits at this index and must not be skipped.
        if (i < children_.size() && children_[i].get() == child) ++i;
    }
}

void GameObject::deactivateRoutines() {
    if (!Engine::exists()) return;
    for (auto& c : components_)
        Engine::current().routines().stopOwnedBy(c->handle_);
}

// Deactivates the whole tree (onDisable), then tells every created component it is going away.
void GameObject::beginDestroy() {
    destroyPending_ = true;
    // From here refreshActivation can only yield inactive, even if a hook calls setActive(true).
    destroying_ = true;
    refreshActivation();
    // The tree is already inactive by now; children are told before this object's own components.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->beginDestroy();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (Engine::exists()) Engine::current().delayedCalls().cancelAll(c.handle_);
        c.beginDestroy();
    }
}

}  // namespace sky
