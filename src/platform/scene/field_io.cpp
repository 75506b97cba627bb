/*
 * Turns JSON entries into component fields and back, with one overload for each type of value.
 * FieldReader::field finds the key, notes it as used and visits the FieldValue, whose held type
 * picks the read overload; the Input passed along carries the field's name and rule, so a failed
 * check can throw a SceneError that says where. References are not resolved here: each goes to the
 * addRef callback as a PendingRef with the address of its slot, so that slot must not move before
 * it is filled. checkAllUsed compares the entry with the names noted, so it belongs after the last
 * field. FieldWriter::field visits the same variant with the write overloads.
 */
#include "platform/scene/field_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/template_library.h"

namespace sky {

using nlohmann::json;

namespace {

// Checks the shape alone: a number too large for a float still passes here and is refused when its
// element is converted.
bool isNumberArray(const json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const json& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Parses "#rrggbb" or "#rrggbbaa".
bool parseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    unsigned parts[4] = {0, 0, 0, 255};
    // Seven characters give three rounds and nine give four, as i * 2 + 1 is where pair i begins.
    // "#ff8000" yields 255, 128 and 0, stored as 1, about 0.502 and 0.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v;
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &v) != 1) return false;
        parts[i] = v;
    }
    out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
}

// The caller must have checked that `e` is an array of at least `n` elements. On failure the
// elements before the bad one are already written, so callers pass a scratch array.
bool readFloats(const json& e, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!readFloat(e[i], out[i])) return false;
    return true;
}

}  // namespace

bool readFloat(const json& e, float& out) {
    if (!e.is_number()) return false;
    const double d = e.get<double>();
    // Tested before the cast, because converting a double outside float's range is undefined. The
    // comparison is negated so that NaN, which compares false with everything, is refused too.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return false;
    out = float(d);
    return true;
}

bool readWholeNumber(const json& e, long long& out) {
    // nlohmann counts unsigned values as integers as well, so the second test leaves only the
    // signed ones, which fit a long long as they are.
    if (e.is_number_integer() && !e.is_number_unsigned()) {
        out = e.get<long long>();
        return true;
    }
    if (e.is_number_unsigned()) {
        constexpr auto kLargest =
            static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        // Unsigned values reach 2^64 - 1, twice what a long long holds; without this test the
        // upper half would turn negative.
        if (e.get<unsigned long long>() > kLargest) return false;
        out = e.get<long long>();
        return true;
    }
    if (!e.is_number_float()) return false;
    // 2^63 is the first double a long long cannot hold.
    const double d = e.get<double>();
    // 3.0 passes and 3.5 does not. The magnitude is tested first and negated, which also stops NaN
    // before the cast below.
    if (!(std::fabs(d) < 9223372036854775808.0) || d != std::trunc(d)) return false;
    out = static_cast<long long>(d);
    return true;
}

std::string numberText(double value) {
    // The limit keeps the cast within a long long and sends infinity to "%g": 3.0 gives "3", 0.25
    // gives "0.25", and an open upper bound reads "inf".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool readColor(const json& e, Color& out) {
    if (e.is_string()) return parseHexColor(e.get<std::string>(), out);
    // Alpha is preset to 1, so a list of three numbers gives an opaque colour.
    float parts[4] = {0, 0, 0, 1};
    if (isNumberArray(e, 3) || isNumberArray(e, 4)) {
        if (!readFloats(e, parts, e.size())) return false;
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    return false;
}

// The shortest decimal that reads back as the same float: 0.3f is written 0.3, not
// 0.30000001192092896.
json floatJson(float v) {
    // to_chars writes no terminator, so one byte of the buffer is held back for it. Parsing the
    // short text as a double gives the value that the JSON dump prints briefly.
    char text[32];
    *std::to_chars(text, text + sizeof text - 1, v).ptr = '\0';
    return std::strtod(text, nullptr);
}

json toJson(const glm::vec3& v) {
    return json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
}
json toJson(const Color& c) {
    return json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)});
}
json eulerJson(const glm::quat& q) {
    return toJson(Transform::eulerDegrees(q));
}
// The order is x, y, z, w, which the quaternion reader relies on when it hands w first to glm's
// constructor.
json toJson(const glm::quat& q) {
    return json::array({floatJson(q.x), floatJson(q.y), floatJson(q.z), floatJson(q.w)});
}

// Falls back to `file` at each step: when the entry has no record of overrides, when the record
// lacks this key, or when what it holds is not a text.
std::string fileOfKey(const json& entry, std::string_view key, const std::string& file) {
    auto written = entry.find(kWrittenInKey);
    if (written == entry.end() || !written->is_object()) return file;
    auto it = written->find(key);
    return it != written->end() && it->is_string() ? it->get<std::string>() : file;
}

// ---- Reading: one function per type of value ----

struct FieldReader::Input {
    // All three members are borrowed, so an Input must not outlive the FieldReader::field call
    // that makes it.
    const FieldReader& reader;
    const char* name;
    const FieldRule& rule;

    // Being noreturn, it lets the readers carry on after a failed check without a return of their
    // own.
    [[noreturn]] void fail(const std::string& problem) const { reader.fail(name, problem); }

    // Both ends are allowed. The message quotes the JSON value as written, not the converted one.
    void checkRange(const json& e, double value) const {
        if (value < rule.min || value > rule.max)
            fail(e.dump() + " is outside " + numberText(rule.min) + " to " + numberText(rule.max));
    }
    float number(const json& e) const {
        float out = 0;
        if (!e.is_number()) fail("expected a number");
        if (!readFloat(e, out)) fail(e.dump() + " is beyond the range of a number");
        checkRange(e, out);
        return out;
    }
    // Two tests give two messages: 3.5 is not an integer, while 1e30 is whole but beyond an int's
    // range. 3.0 is accepted as 3.
    int integer(const json& e) const {
        if (!e.is_number() ||
            (e.is_number_float() && e.get<double>() != std::trunc(e.get<double>())))
            fail("expected an integer");
        long long whole = 0;
        if (!readWholeNumber(e, whole) || whole < std::numeric_limits<int>::min() ||
            whole > std::numeric_limits<int>::max())
            fail(e.dump() + " is beyond the range of an integer");
        checkRange(e, double(whole));
        return int(whole);
    }
    std::string text(const json& e) const {
        if (!e.is_string()) fail("expected a text");
        std::string out = e.get<std::string>();
        // An empty list of choices allows any text; otherwise the match is exact, and an empty
        // text must be among the choices too.
        if (!rule.choices.empty() &&
            std::find(rule.choices.begin(), rule.choices.end(), out) == rule.choices.end()) {
            std::string known;
            for (std::string_view c : rule.choices)
                known += (known.empty() ? "\"" : ", \"") + std::string(c) + "\"";
            fail("expected one of " + known + ", not \"" + out + "\"");
        }
        return out;
    }
    const json& list(const json& e) const {
        if (!e.is_array()) fail("expected a list");
        return e;
    }
    // Each element goes through number(), so the field's range holds for every one of them. `out`
    // must have room for `n` floats.
    void vector(const json& e, float* out, std::size_t n, const char* form) const {
        if (!isNumberArray(e, n)) fail(std::string("expected ") + form);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = number(e[i]);
    }
    // A path in files; a handle in copies of live objects.
    void reference(const json& v, PendingRef ref) const {
        // Null and the empty text both mean no reference: nothing is queued, and the slot stays as
        // the caller left it. That is why the callers clear it first.
        if (v.is_null()) return;
        if (v.is_string()) {
            if (v.get<std::string>().empty()) return;
            ref.path = v.get<std::string>();
        } else if (v.is_object() && v.size() == 1 &&
                   (v.contains("$object") || v.contains("$component")) &&
                   v.begin()->is_number_unsigned()) {
            // The object has exactly one member, so begin() is the handle whichever of the two
            // keys was used.
            ref.byHandle = true;
            ref.handle = v.begin()->get<std::uint64_t>();
        } else {
            fail("expected a path to an object");
        }
        // The place is put into words now, because the reference is resolved later, when this
        // reader's name and entry are no longer at hand.
        ref.where = reader.where(name) + ": field \"" + name + "\"";
        reader.addRef_(std::move(ref));
    }
    bool templateExists(const std::string& t) const { return reader.templates_.exists(t); }
};

namespace {

using Input = FieldReader::Input;

void read(const Input& in, const json& v, int& out) {
    out = in.integer(v);
}
void read(const Input& in, const json& v, float& out) {
    out = in.number(v);
}
void read(const Input& in, const json& v, bool& out) {
    if (!v.is_boolean()) in.fail("expected true or false");
    out = v.get<bool>();
}
void read(const Input& in, const json& v, std::string& out) {
    out = in.text(v);
}
void read(const Input& in, const json& v, glm::vec2& out) {
    in.vector(v, glm::value_ptr(out), 2, "[x, y]");
}
void read(const Input& in, const json& v, glm::vec3& out) {
    in.vector(v, glm::value_ptr(out), 3, "[x, y, z]");
}
// Euler degrees in files; copies of live objects keep the exact quaternion [x, y, z, w].
void read(const Input& in, const json& v, glm::quat& out) {
    // The length tells the two forms apart: four numbers are a quaternion, anything else must pass
    // as three Euler angles.
    if (isNumberArray(v, 4)) {
        float q[4];
        in.vector(v, q, 4, "[x, y, z, w]");
        // glm's constructor takes w first, so [0, 0, 0, 1] becomes the identity. Normalising keeps
        // the result a unit rotation even if the numbers given are not quite one.
        out = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
        return;
    }
    glm::vec3 euler;
    read(in, v, euler);
    out = Transform::fromEuler(euler);
}
void read(const Input& in, const json& v, Color& out) {
    if (!readColor(v, out)) in.fail("expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}
void read(const Input& in, const json& v, ObjectRef& out) {
    out = ObjectRef();
    PendingRef ref;
    ref.slot = &out;
    in.reference(v, std::move(ref));
}
void read(const Input& in, const json& v, ComponentRefSlot out) {
    // Cleared first, so that a null in the entry empties the reference instead of keeping its
    // former target.
    out.ref->setHandle({});
    PendingRef ref;
    ref.slot = out;
    in.reference(v, std::move(ref));
}
void read(const Input& in, const json& v, TemplateRef& out) {
    std::string t = in.text(v);
    // An empty name is a legal "no template" and skips the lookup; any other must exist at load
    // time.
    if (!t.empty() && !in.templateExists(t)) in.fail("no template named \"" + t + "\"");
    out = {t};
}
void read(const Input& in, const json& call, Binding& out) {
    if (!call.is_object() || !call.contains("target") || !call.contains("call") ||
        !call["call"].is_string())
        in.fail("each call needs a \"target\" and a \"call\"");
    // Refusing extra keys turns a misspelt "arg" into an error instead of a call that silently
    // lacks its argument.
    for (auto& [key, value] : call.items())
        if (key != "target" && key != "call" && key != "arg")
            in.fail("unknown key \"" + key + "\" in a call");
    out.call = call["call"].get<std::string>();
    if (auto arg = call.find("arg"); arg != call.end()) {
        long long whole = 0;
        if (arg->is_string()) {
            // The type of "arg" decides which alternative is held, so "5" stays a text while 5 and
            // 5.0 become the int 5. With no "arg", `out.arg` is left untouched.
            out.arg = arg->get<std::string>();
        } else if (readWholeNumber(*arg, whole) && whole >= std::numeric_limits<int>::min() &&
                   whole <= std::numeric_limits<int>::max()) {
            out.arg = int(whole);
        } else {
            in.fail("a call's \"arg\" is an integer or a text");
        }
    }
    PendingRef ref;
    // The slot is the whole Binding, not its target, so the Binding itself must stay at this
    // address until the reference is resolved.
    ref.slot = &out;
    in.reference(call["target"], std::move(ref));
}
void read(const Input&, const json& v, json& out) {
    out = v;
}
// References keep the address of their element, so the list is sized before it is read.
template <class T>
void read(const Input& in, const json& v, std::vector<T>& out) {
    const json& l = in.list(v);
    // assign replaces old elements with fresh ones, so nothing of an earlier value, such as a
    // Binding's argument, survives.
    out.assign(l.size(), T{});
    for (std::size_t i = 0; i < l.size(); ++i)
        read(in, l[i], out[i]);
}
void read(const Input& in, const json& v, std::vector<bool>& out) {
    const json& l = in.list(v);
    out.assign(l.size(), false);
    for (std::size_t i = 0; i < l.size(); ++i) {
        // vector<bool> packs its elements and cannot give a bool&, so each is read into a local
        // and copied.
        bool b = false;
        read(in, l[i], b);
        out[i] = b;
    }
}
void read(const Input& in, const json& v, ComponentRefArray out) {
    const json& l = in.list(v);
    // Sized before any slot is taken, since resizing could move the elements. Old elements may
    // remain, but each read clears its reference first.
    out.resize(out.vector, l.size());
    for (std::size_t i = 0; i < l.size(); ++i)
        read(in, l[i], out.slot(i));
}

// Pointers in the variant are dereferenced here; the overload below takes the two slot types,
// which are passed by value.
template <class T>
void readValue(const Input& in, const json& v, T* out) {
    read(in, v, *out);
}
template <class T>
void readValue(const Input& in, const json& v, T out) {
    read(in, v, out);
}

}  // namespace

FieldReader::FieldReader(const json& entry, std::string file, std::string place,
                         TemplateLibrary& templates, std::function<void(PendingRef)> addRef)
    : entry_(entry),
      file_(std::move(file)),
      place_(std::move(place)),
      templates_(templates),
      addRef_(std::move(addRef)) {}

std::string FieldReader::where(std::string_view key) const {
    return fileOfKey(entry_, key, file_) + ": " + place_;
}

void FieldReader::fail(const char* name, const std::string& problem) const {
    throw SceneError(where(name) + ": field \"" + name + "\": " + problem);
}

void FieldReader::checkAllUsed(const std::set<std::string, std::less<>>& alsoAllowed) const {
    // The record of overrides is exempt, as no field ever takes it. The error names the file that
    // wrote the offending key, which may be an override's.
    for (auto& [key, value] : entry_.items())
        if (!used_.count(key) && !alsoAllowed.count(key) && key != kWrittenInKey)
            throw SceneError(where(key) + ": unknown field \"" + key + "\"");
}

void FieldReader::field(const char* name, FieldValue value, const FieldRule& rule) {
    auto it = entry_.find(name);
    // A missing optional field is left as it is, so the component keeps the value it already had.
    if (it == entry_.end()) {
        if (rule.flags & kRequired)
            throw SceneError(where(name) + ": required field \"" + name + "\" is missing");
        return;
    }
    // Noted only when the key is present, which is all checkAllUsed needs.
    used_.insert(name);
    const Input in{*this, name, rule};
    std::visit([&](auto p) { readValue(in, *it, p); }, value);
}

// ---- Writing: one function per type of value ----

namespace {

// Passed down through lists and bindings, so that references nested in them are written in the
// same form as direct ones.
struct Output {
    FieldWriter::Refs refs;
};

json write(const Output&, int v) {
    return v;
}
json write(const Output&, float v) {
    return floatJson(v);
}
json write(const Output&, bool v) {
    return v;
}
json write(const Output&, const std::string& v) {
    return v;
}
json write(const Output&, const glm::vec2& v) {
    return json::array({floatJson(v.x), floatJson(v.y)});
}
json write(const Output&, const glm::vec3& v) {
    return toJson(v);
}
// Written as four numbers, not Euler angles, so the rotation is not converted on the way; the
// reader knows the form by its length.
json write(const Output&, const glm::quat& v) {
    return toJson(v);
}
json write(const Output&, const Color& v) {
    return toJson(v);
}
json write(const Output& out, const ObjectRef& r) {
    GameObject* o = r.get();
    // An empty or dead reference becomes null, which the reader takes as no reference.
    if (!o) return nullptr;
    if (out.refs == FieldWriter::Refs::Handles) return {{"$object", o->handle().packed()}};
    return o->path();
}
// As a path, only the component's object is recorded; as a handle, the component itself is.
json write(const Output& out, const ComponentRefBase& r) {
    Component* c = r.getComponent();
    if (!c) return nullptr;
    if (out.refs == FieldWriter::Refs::Handles) return {{"$component", c->handle().packed()}};
    return c->gameObject().path();
}
json write(const Output& out, ComponentRefSlot slot) {
    return write(out, *slot.ref);
}
json write(const Output&, const TemplateRef& t) {
    return t.name;
}
json write(const Output& out, const Binding& b) {
    json call = {{"target", write(out, b.target)}, {"call", b.call}};
    // When the binding holds no argument neither line applies, and the key is left out, as the
    // reader expects.
    if (auto* i = std::get_if<int>(&b.arg)) call["arg"] = *i;
    if (auto* s = std::get_if<std::string>(&b.arg)) call["arg"] = *s;
    return call;
}
json write(const Output&, const json& v) {
    return v;
}
template <class T>
json write(const Output& out, const std::vector<T>& v) {
    json list = json::array();
    // T(e) makes a plain T of each element, so a list of bools picks the bool overload whatever
    // its iterator yields.
    for (const auto& e : v)
        list.push_back(write(out, T(e)));
    return list;
}
json write(const Output& out, ComponentRefArray refs) {
    json list = json::array();
    for (std::size_t i = 0; i < refs.size(refs.vector); ++i)
        list.push_back(write(out, *refs.at(refs.vector, i)));
    return list;
}

template <class T>
json writeValue(const Output& out, T* v) {
    return write(out, *v);
}
template <class T>
json writeValue(const Output& out, T v) {
    return write(out, v);
}

}  // namespace

// The rule is not consulted: the current value is written whatever it is, and a key already
// present in the output is replaced.
void FieldWriter::field(const char* name, FieldValue value, const FieldRule&) {
    const Output out{refs_};
    out_[name] = std::visit([&](auto p) { return writeValue(out, p); }, value);
}

}  // namespace sky
