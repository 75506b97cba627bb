#pragma once

#include <type_traits>

#include "platform/core/handle.h"
#include "platform/core/programmer_error.h"

namespace sky {

class GameObject;
class Component;

HandleTable<GameObject>& objectTable();
HandleTable<Component>& componentTable();

// A reference to a scene object that reads as empty once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object);  // NOLINT: references are made from objects everywhere

    GameObject* get() const { return objectTable().get(handle_); }
    // Only a reference known to be set and alive is followed: test it (or get()) first.
    GameObject* operator->() const { return live(); }
    GameObject& operator*() const { return *live(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }

private:
    GameObject* live() const {
        GameObject* object = get();
        SKY_EXPECTS(object, "an object reference is followed after its object was destroyed");
        return object;
    }

    Handle handle_;
};

// Type-erased part of a component reference, so scene files can fill any ComponentRef<T>.
class ComponentRefBase {
public:
    Component* getComponent() const { return componentTable().get(handle_); }
    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }

protected:
    Handle handle_;
};

template <class T>
class ComponentRef : public ComponentRefBase {
public:
    ComponentRef() = default;
    ComponentRef(T* component);  // NOLINT: references are made from components everywhere

    T* get() const { return static_cast<T*>(getComponent()); }
    // Only a reference known to be set and alive is followed: test it (or get()) first.
    T* operator->() const { return live(); }
    T& operator*() const { return *live(); }
    explicit operator bool() const { return get() != nullptr; }

    // Whether a component may be stored in a ComponentRef<T>.
    static bool accepts(const Component* c);

private:
    T* live() const {
        T* component = get();
        SKY_EXPECTS(component,
                    "a component reference is followed after its component was destroyed");
        return component;
    }
};

}  // namespace sky
