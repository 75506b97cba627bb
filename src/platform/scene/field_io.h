#pragma once

#include <functional>
#include <set>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/scene/fields.h"

namespace sky {

class TemplateLibrary;

// A reference read from a file, resolved once every object of the file exists.
struct PendingRef {
    std::variant<ObjectRef*, ComponentRefSlot, Binding*> slot;
    std::string path;          // from a scene or template file
    std::uint64_t handle = 0;  // from a copy of live objects
    bool byHandle = false;
    int node = -1;      // the build node that holds the field
    std::string where;  // file, object and field, for messages
};

// Fills a component's fields from its JSON entry, strictly: a wrong type, a missing required
// field or a key no field has is a SceneError that says where.
class FieldReader : public Fields {
public:
    FieldReader(const nlohmann::json& entry, std::string where, TemplateLibrary& templates,
                std::function<void(PendingRef)> addRef);

    void field(const char* name, FieldValue value, unsigned flags) override;
    // Call after describe(): complains about keys no field took.
    void checkAllUsed(const std::set<std::string, std::less<>>& alsoAllowed) const;
    // A component's own check of a field it has just read, as a SceneError that says where.
    [[noreturn]] void fail(const char* name, const std::string& problem) const;

private:
    void readRef(const char* name, const nlohmann::json& v, PendingRef ref) const;
    void readBindings(const char* name, const nlohmann::json& v, std::vector<Binding>& out) const;

    const nlohmann::json& entry_;
    std::string where_;
    TemplateLibrary& templates_;
    std::function<void(PendingRef)> addRef_;
    std::set<std::string, std::less<>> used_;
};

// Writes a component's fields to JSON: references as scene paths, or as handles for copies.
class FieldWriter : public Fields {
public:
    enum class Refs { Paths, Handles };
    FieldWriter(nlohmann::json& out, Refs refs) : out_(out), refs_(refs) {}
    void field(const char* name, FieldValue value, unsigned flags) override;

private:
    nlohmann::json objectRef(const ObjectRef& r) const;
    nlohmann::json componentRef(const ComponentRefBase& r) const;
    nlohmann::json& out_;
    Refs refs_;
};

// JSON forms shared by the reader and the writer.
nlohmann::json toJson(const glm::vec3& v);
nlohmann::json toJson(const Color& c);
nlohmann::json toJson(const glm::quat& q);
nlohmann::json eulerJson(const glm::quat& q);
// [r, g, b], [r, g, b, a] or "#rrggbb"; false for anything else.
bool readColor(const nlohmann::json& value, Color& out);

}  // namespace sky
