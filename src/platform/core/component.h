#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/object_ref.h"
#include "platform/time/routine.h"

namespace sky {

class GameObject;
class Transform;
class Fields;
class Collider;
struct Collision;

// The per-frame hooks a component type overrides; the others are never visited for it.
enum Hook : std::uint8_t {
    kHookPhysicsStep = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
};
inline constexpr int kDispatchedHookCount = 3;

// A behaviour attached to a GameObject. Override only the hooks you need; they are public so the
// engine can tell at compile time which ones a type overrides.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Fields and bindable operations, by name, for scene files, bindings and copies.
    virtual void describe(Fields&) {}

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onAppPause(bool) {}
    virtual void onDestroy() {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Handle handle() const { return handle_; }
    std::string_view typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return activeEnabled_; }

    template <class T>
    T* getComponent() const;

    // Routines started here stop when this object is deactivated or destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Delayed calls of a named operation, in scaled game time. The name identifies the call for
    // cancelInvoke and isInvoking.
    void invoke(std::string_view name, std::function<void()> fn, float delay);
    void invokeRepeating(std::string_view name, std::function<void()> fn, float first,
                         float period);
    template <class T>
    void invoke(std::string_view name, void (T::*fn)(), float delay) {
        invoke(
            name, [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay);
    }
    template <class T>
    void invokeRepeating(std::string_view name, void (T::*fn)(), float first, float period) {
        invokeRepeating(
            name, [this, fn] { (static_cast<T*>(this)->*fn)(); }, first, period);
    }
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Engine use: disables the component and runs onDestroy before it is removed.
    void beginDestroy();

    template <class T>
    static constexpr std::uint8_t hooksOf() {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>)
            mask |= kHookPhysicsStep;
        if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>)
            mask |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>)
            mask |= kHookLateUpdate;
        return mask;
    }

private:
    friend class GameObject;
    friend class Dispatcher;

    void refreshActiveEnabled();

    GameObject* owner_ = nullptr;
    Handle handle_;
    std::string_view typeName_;
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeEnabled_ = false;
    bool destroyPending_ = false;
    bool awaitingStart_ = false;
    std::int32_t dispatchSlot_[kDispatchedHookCount + 1] = {
        -1, -1, -1, -1};  // hook lists, then the start queue
};

template <class T>
ComponentRef<T>::ComponentRef(T* component) {
    if (component != nullptr) handle_ = component->handle();
}

template <class T>
bool ComponentRef<T>::accepts(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}

}  // namespace sky
