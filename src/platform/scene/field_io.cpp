#include "platform/scene/field_io.h"

#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/template_library.h"

namespace sky {

using nlohmann::json;

namespace {

bool isNumberArray(const json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const json& e : v)
        if (!e.is_number()) return false;
    return true;
}

bool isIntegral(const json& v) {
    if (v.is_number_integer()) return true;
    return v.is_number_float() &&
           v.get<double>() == double(static_cast<long long>(v.get<double>()));
}

// Parses "#rrggbb" or "#rrggbbaa".
bool parseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v;
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &v) != 1) return false;
        parts[i] = v;
    }
    out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
}

}  // namespace

bool readColor(const json& e, Color& out) {
    if (e.is_string()) return parseHexColor(e.get<std::string>(), out);
    if (isNumberArray(e, 3)) {
        out = {e[0].get<float>(), e[1].get<float>(), e[2].get<float>(), 1};
        return true;
    }
    if (isNumberArray(e, 4)) {
        out = {e[0].get<float>(), e[1].get<float>(), e[2].get<float>(), e[3].get<float>()};
        return true;
    }
    return false;
}

json toJson(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}
json toJson(const Color& c) {
    return json::array({c.r, c.g, c.b, c.a});
}
json eulerJson(const glm::quat& q) {
    return toJson(Transform::eulerDegrees(q));
}
json toJson(const glm::quat& q) {
    return json::array({q.x, q.y, q.z, q.w});
}

FieldReader::FieldReader(const json& entry, std::string where, TemplateLibrary& templates,
                         std::function<void(PendingRef)> addRef)
    : entry_(entry), where_(std::move(where)), templates_(templates), addRef_(std::move(addRef)) {}

void FieldReader::fail(const char* name, const std::string& problem) const {
    throw SceneError(where_ + ": field \"" + name + "\": " + problem);
}

void FieldReader::checkAllUsed(const std::set<std::string, std::less<>>& alsoAllowed) const {
    for (auto& [key, value] : entry_.items())
        if (!used_.count(key) && !alsoAllowed.count(key))
            throw SceneError(where_ + ": unknown field \"" + key + "\"");
}

void FieldReader::readRef(const char* name, const json& v, PendingRef ref) const {
    if (v.is_null()) return;
    if (v.is_string()) {
        if (v.get<std::string>().empty()) return;
        ref.path = v.get<std::string>();
    } else if (v.is_object() && v.size() == 1 &&
               (v.contains("$object") || v.contains("$component"))) {
        ref.byHandle = true;
        ref.handle = v.begin()->get<std::uint64_t>();
    } else {
        fail(name, "expected a path to an object");
    }
    ref.where = where_ + ": field \"" + name + "\"";
    addRef_(std::move(ref));
}

void FieldReader::readBindings(const char* name, const json& v, std::vector<Binding>& out) const {
    if (!v.is_array()) fail(name, "expected a list of calls");
    out.assign(v.size(), Binding{});
    for (std::size_t i = 0; i < v.size(); ++i) {
        const json& call = v[i];
        if (!call.is_object() || !call.contains("target") || !call.contains("call") ||
            !call["call"].is_string())
            fail(name, "each call needs a \"target\" and a \"call\"");
        for (auto& [key, value] : call.items())
            if (key != "target" && key != "call" && key != "arg")
                fail(name, "unknown key \"" + key + "\" in a call");
        out[i].call = call["call"].get<std::string>();
        if (call.contains("arg")) {
            const json& arg = call["arg"];
            if (isIntegral(arg)) {
                out[i].arg = int(arg.get<double>());
            } else if (arg.is_string()) {
                out[i].arg = arg.get<std::string>();
            } else {
                fail(name, "a call's \"arg\" is an integer or a text");
            }
        }
        PendingRef ref;
        ref.slot = &out[i];
        readRef(name, call["target"], std::move(ref));
    }
}

void FieldReader::field(const char* name, FieldValue value, unsigned flags) {
    auto it = entry_.find(name);
    if (it == entry_.end()) {
        if (flags & kRequired)
            throw SceneError(where_ + ": required field \"" + name + "\" is missing");
        return;
    }
    used_.insert(name);
    const json& v = *it;

    auto number = [&](const json& e) -> float {
        if (!e.is_number()) fail(name, "expected a number");
        return e.get<float>();
    };
    auto integer = [&](const json& e) -> int {
        if (!isIntegral(e)) fail(name, "expected an integer");
        return int(e.get<double>());
    };
    auto boolean = [&](const json& e) -> bool {
        if (!e.is_boolean()) fail(name, "expected true or false");
        return e.get<bool>();
    };
    auto text = [&](const json& e) -> std::string {
        if (!e.is_string()) fail(name, "expected a text");
        return e.get<std::string>();
    };
    auto vec3 = [&](const json& e) -> glm::vec3 {
        if (!isNumberArray(e, 3)) fail(name, "expected [x, y, z]");
        return {e[0].get<float>(), e[1].get<float>(), e[2].get<float>()};
    };
    // Euler degrees in files; copies of live objects keep the exact quaternion [x, y, z, w].
    auto rotation = [&](const json& e) -> glm::quat {
        if (isNumberArray(e, 4))
            return glm::normalize(glm::quat(e[3].get<float>(), e[0].get<float>(), e[1].get<float>(),
                                            e[2].get<float>()));
        return Transform::fromEuler(vec3(e));
    };
    auto color = [&](const json& e) -> Color {
        Color c;
        if (!readColor(e, c))
            fail(name, "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
        return c;
    };
    auto templ = [&](const json& e) -> TemplateRef {
        std::string t = text(e);
        if (!t.empty() && !templates_.exists(t)) fail(name, "no template named \"" + t + "\"");
        return {t};
    };
    auto list = [&](const json& e) -> const json& {
        if (!e.is_array()) fail(name, "expected a list");
        return e;
    };
    auto objectRef = [&](const json& e, ObjectRef& slot) {
        slot = ObjectRef();
        PendingRef ref;
        ref.slot = &slot;
        readRef(name, e, std::move(ref));
    };
    auto componentRef = [&](const json& e, ComponentRefSlot slot) {
        slot.ref->setHandle({});
        PendingRef ref;
        ref.slot = slot;
        readRef(name, e, std::move(ref));
    };
    auto fill = [&](auto& vec, auto read) {
        const json& l = list(v);
        vec.clear();
        for (const json& e : l)
            vec.push_back(read(e));
    };

    std::visit(
        [&](auto p) {
            using P = decltype(p);
            if constexpr (std::is_same_v<P, int*>)
                *p = integer(v);
            else if constexpr (std::is_same_v<P, float*>)
                *p = number(v);
            else if constexpr (std::is_same_v<P, bool*>)
                *p = boolean(v);
            else if constexpr (std::is_same_v<P, std::string*>)
                *p = text(v);
            else if constexpr (std::is_same_v<P, glm::vec2*>) {
                if (!isNumberArray(v, 2)) fail(name, "expected [x, y]");
                *p = {v[0].get<float>(), v[1].get<float>()};
            } else if constexpr (std::is_same_v<P, glm::vec3*>)
                *p = vec3(v);
            else if constexpr (std::is_same_v<P, glm::quat*>)
                *p = rotation(v);
            else if constexpr (std::is_same_v<P, Color*>)
                *p = color(v);
            else if constexpr (std::is_same_v<P, ObjectRef*>)
                objectRef(v, *p);
            else if constexpr (std::is_same_v<P, ComponentRefSlot>)
                componentRef(v, p);
            else if constexpr (std::is_same_v<P, TemplateRef*>)
                *p = templ(v);
            else if constexpr (std::is_same_v<P, std::vector<int>*>)
                fill(*p, integer);
            else if constexpr (std::is_same_v<P, std::vector<float>*>)
                fill(*p, number);
            else if constexpr (std::is_same_v<P, std::vector<bool>*>)
                fill(*p, boolean);
            else if constexpr (std::is_same_v<P, std::vector<std::string>*>)
                fill(*p, text);
            else if constexpr (std::is_same_v<P, std::vector<glm::vec3>*>)
                fill(*p, vec3);
            else if constexpr (std::is_same_v<P, std::vector<glm::quat>*>)
                fill(*p, rotation);
            else if constexpr (std::is_same_v<P, std::vector<Color>*>)
                fill(*p, color);
            else if constexpr (std::is_same_v<P, std::vector<TemplateRef>*>)
                fill(*p, templ);
            else if constexpr (std::is_same_v<P, std::vector<ObjectRef>*>) {
                const json& l = list(v);
                p->assign(l.size(), ObjectRef());
                for (std::size_t i = 0; i < l.size(); ++i)
                    objectRef(l[i], (*p)[i]);
            } else if constexpr (std::is_same_v<P, ComponentRefArray>) {
                const json& l = list(v);
                p.resize(p.vector, l.size());
                for (std::size_t i = 0; i < l.size(); ++i)
                    componentRef(l[i], p.slot(i));
            } else if constexpr (std::is_same_v<P, std::vector<Binding>*>) {
                readBindings(name, v, *p);
            } else if constexpr (std::is_same_v<P, json*>) {
                *p = v;
            }
        },
        value);
}

json FieldWriter::objectRef(const ObjectRef& r) const {
    GameObject* o = r.get();
    if (!o) return nullptr;
    if (refs_ == Refs::Handles) return {{"$object", o->handle().packed()}};
    return o->path();
}

json FieldWriter::componentRef(const ComponentRefBase& r) const {
    Component* c = r.getComponent();
    if (!c) return nullptr;
    if (refs_ == Refs::Handles) return {{"$component", c->handle().packed()}};
    return c->gameObject().path();
}

void FieldWriter::field(const char* name, FieldValue value, unsigned) {
    json& out = out_[name];
    std::visit(
        [&](auto p) {
            using P = decltype(p);
            if constexpr (std::is_same_v<P, glm::vec2*>)
                out = json::array({p->x, p->y});
            else if constexpr (std::is_same_v<P, glm::vec3*>)
                out = toJson(*p);
            else if constexpr (std::is_same_v<P, glm::quat*>)
                out = toJson(*p);
            else if constexpr (std::is_same_v<P, Color*>)
                out = toJson(*p);
            else if constexpr (std::is_same_v<P, ObjectRef*>)
                out = objectRef(*p);
            else if constexpr (std::is_same_v<P, ComponentRefSlot>)
                out = componentRef(*p.ref);
            else if constexpr (std::is_same_v<P, TemplateRef*>)
                out = p->name;
            else if constexpr (std::is_same_v<P, std::vector<glm::vec3>*> ||
                               std::is_same_v<P, std::vector<glm::quat>*> ||
                               std::is_same_v<P, std::vector<Color>*>) {
                out = json::array();
                for (auto& e : *p)
                    out.push_back(toJson(e));
            } else if constexpr (std::is_same_v<P, std::vector<ObjectRef>*>) {
                out = json::array();
                for (auto& e : *p)
                    out.push_back(objectRef(e));
            } else if constexpr (std::is_same_v<P, ComponentRefArray>) {
                out = json::array();
                for (std::size_t i = 0; i < p.size(p.vector); ++i)
                    out.push_back(componentRef(*p.at(p.vector, i)));
            } else if constexpr (std::is_same_v<P, std::vector<TemplateRef>*>) {
                out = json::array();
                for (auto& e : *p)
                    out.push_back(e.name);
            } else if constexpr (std::is_same_v<P, std::vector<Binding>*>) {
                out = json::array();
                for (auto& b : *p) {
                    json call = {{"target", objectRef(b.target)}, {"call", b.call}};
                    if (auto* i = std::get_if<int>(&b.arg)) call["arg"] = *i;
                    if (auto* s = std::get_if<std::string>(&b.arg)) call["arg"] = *s;
                    out.push_back(call);
                }
            } else if constexpr (std::is_same_v<P, std::vector<bool>*>) {
                out = json::array();
                for (bool e : *p)
                    out.push_back(e);
            } else {
                out = *p;
            }
        },
        value);
}

}  // namespace sky
