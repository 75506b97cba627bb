#pragma once

#include <type_traits>

#include "platform/core/handle.h"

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
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }

private:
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
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Whether a component may be stored in a ComponentRef<T>.
    static bool accepts(const Component* c);
};

}  // namespace sky
