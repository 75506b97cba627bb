#pragma once

#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace sky {

// The name of a template file in assets/templates/, checked when the scene loads.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// A call of a bindable operation on a component of a target object (a button's onClick entry).
// "SetActive" with an integer argument (0 hides, 1 shows) is offered by every object itself.
struct Binding {
    ObjectRef target;
    std::string call;
    std::variant<std::monostate, int, std::string> arg;
};

// One ComponentRef<T> seen without its T.
struct ComponentRefSlot {
    ComponentRefBase* ref;
    bool (*accepts)(const Component*);
    const std::type_info* type;
};

// A std::vector<ComponentRef<T>> seen without its T.
struct ComponentRefArray {
    void* vector;
    std::size_t (*size)(void*);
    void (*resize)(void*, std::size_t);
    ComponentRefBase* (*at)(void*, std::size_t);
    bool (*accepts)(const Component*);
    const std::type_info* type;

    ComponentRefSlot slot(std::size_t i) const { return {at(vector, i), accepts, type}; }
};

// Rotations are kept as quaternions and written in files as Euler degrees. A json field takes a
// nested structure as it stands (an animation's states); its owner checks it.
using FieldValue =
    std::variant<int*, float*, bool*, std::string*, glm::vec2*, glm::vec3*, glm::quat*, Color*,
                 ObjectRef*, ComponentRefSlot, TemplateRef*, std::vector<int>*, std::vector<float>*,
                 std::vector<bool>*, std::vector<std::string>*, std::vector<glm::vec3>*,
                 std::vector<glm::quat>*, std::vector<Color>*, std::vector<ObjectRef>*,
                 ComponentRefArray, std::vector<TemplateRef>*, std::vector<Binding>*,
                 nlohmann::json*>;

enum FieldFlags : unsigned {
    kOptional = 0,
    kRequired = 1,  // a scene file must give it
};

// What a field accepts beyond its type, as an editor's range hint: whether a file must give it,
// the range every number in it keeps to (each element of a vector or a list), or the texts it
// may hold. The loader refuses anything else.
struct FieldRule {
    FieldRule(unsigned fieldFlags = kOptional) : flags(fieldFlags) {}

    bool limitsNumbers() const {
        return min > -std::numeric_limits<double>::infinity() ||
               max < std::numeric_limits<double>::infinity();
    }

    unsigned flags = kOptional;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::span<const std::string_view> choices;  // empty: any text
};

inline FieldRule range(double min, double max, unsigned flags = kOptional) {
    FieldRule rule(flags);
    rule.min = min;
    rule.max = max;
    return rule;
}
inline FieldRule oneOf(std::span<const std::string_view> choices, unsigned flags = kOptional) {
    FieldRule rule(flags);
    rule.choices = choices;
    return rule;
}

// An operation a scene file may bind to (no argument, one int or one text), stored without
// allocation: the member pointer's bytes and a thunk that knows its real type.
class MethodBinding {
public:
    enum class Arg { None, Int, Text };

    template <class C>
    static MethodBinding of(void (C::*fn)()) {
        return make(fn, Arg::None, [](const void* p, Component& c, int, const std::string&) {
            (static_cast<C&>(c).*load<void (C::*)()>(p))();
        });
    }
    template <class C>
    static MethodBinding of(void (C::*fn)(int)) {
        return make(fn, Arg::Int, [](const void* p, Component& c, int i, const std::string&) {
            (static_cast<C&>(c).*load<void (C::*)(int)>(p))(i);
        });
    }
    template <class C>
    static MethodBinding of(void (C::*fn)(std::string)) {
        return make(fn, Arg::Text, [](const void* p, Component& c, int, const std::string& s) {
            (static_cast<C&>(c).*load<void (C::*)(std::string)>(p))(s);
        });
    }
    template <class C>
    static MethodBinding of(void (C::*fn)(const std::string&)) {
        return make(fn, Arg::Text, [](const void* p, Component& c, int, const std::string& s) {
            (static_cast<C&>(c).*load<void (C::*)(const std::string&)>(p))(s);
        });
    }

    Arg arg() const { return arg_; }
    void call(Component& c, int i = 0, const std::string& s = {}) const { thunk_(bytes_, c, i, s); }

private:
    using Thunk = void (*)(const void*, Component&, int, const std::string&);
    template <class M>
    static MethodBinding make(M fn, Arg arg, Thunk thunk) {
        static_assert(sizeof(M) <= kSize);
        MethodBinding b;
        std::memcpy(b.bytes_, &fn, sizeof(M));
        b.arg_ = arg;
        b.thunk_ = thunk;
        return b;
    }
    template <class M>
    static M load(const void* bytes) {
        M fn;
        std::memcpy(&fn, bytes, sizeof(M));
        return fn;
    }
    static constexpr std::size_t kSize = 2 * sizeof(void*);
    alignas(void*) unsigned char bytes_[kSize] = {};
    Arg arg_ = Arg::None;
    Thunk thunk_ = nullptr;
};

// The visitor a component's describe() feeds: one pass per use (loading, writing, copying,
// finding an operation to call).
class Fields {
public:
    virtual ~Fields() = default;
    virtual void field(const char* name, FieldValue value, const FieldRule& rule) = 0;
    virtual void operation(const char* /*name*/, const MethodBinding& /*binding*/) {}

    template <class T>
    Fields& operator()(const char* name, T& value, const FieldRule& rule = {}) {
        field(name, valueOf(value), rule);
        return *this;
    }
    template <class M>
    Fields& method(const char* name, M fn) {
        operation(name, MethodBinding::of(fn));
        return *this;
    }

private:
    template <class T>
    static FieldValue valueOf(T& v) {
        return &v;
    }
    template <class T>
    static FieldValue valueOf(ComponentRef<T>& v) {
        return ComponentRefSlot{&v, &ComponentRef<T>::accepts, &typeid(T)};
    }
    template <class T>
    static FieldValue valueOf(std::vector<ComponentRef<T>>& v) {
        using Vec = std::vector<ComponentRef<T>>;
        return ComponentRefArray{
            &v,
            [](void* p) { return static_cast<Vec*>(p)->size(); },
            [](void* p, std::size_t n) { static_cast<Vec*>(p)->resize(n); },
            [](void* p, std::size_t i) -> ComponentRefBase* { return &(*static_cast<Vec*>(p))[i]; },
            &ComponentRef<T>::accepts,
            &typeid(T)};
    }
};

// Finds a bindable operation of a component by name.
std::optional<MethodBinding> findOperation(Component& c, std::string_view name);
// Calls a binding's operation on the first component of its target that offers it. False when
// the target is gone or offers no such operation.
bool invokeBinding(const Binding& binding);
// Whether a binding calls the object's own SetActive.
bool isSetActive(const Binding& binding);

}  // namespace sky
