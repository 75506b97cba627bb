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

// The key of an object or a component entry that tells, for each key an override set, the file
// of the override. Never written by hand: files refuse keys that start with "$".
inline constexpr const char* kWrittenInKey = "$writtenIn";
// The file that wrote a key of an entry: the override's, or else the entry's own `file`.
std::string fileOfKey(const nlohmann::json& entry, std::string_view key, const std::string& file);

// Fills a component's fields from its JSON entry, strictly: a wrong type, a number outside its
// range, a missing required field or a key no field has is a SceneError that says where.
class FieldReader : public Fields {
public:
    // `place` names the object and component ("object \"Canvas/Play\": component \"Button\"");
    // `file` is where the entry was written, unless an override wrote the key.
    FieldReader(const nlohmann::json& entry, std::string file, std::string place,
                TemplateLibrary& templates, std::function<void(PendingRef)> addRef);

    void field(const char* name, FieldValue value, const FieldRule& rule) override;
    // Call after describe(): complains about keys no field took.
    void checkAllUsed(const std::set<std::string, std::less<>>& alsoAllowed) const;
    // A component's own check of a field it has just read, as a SceneError that says where.
    [[noreturn]] void fail(const char* name, const std::string& problem) const;

    // One field being read, for the reading of each type of value.
    struct Input;

private:
    std::string where(std::string_view key) const;

    const nlohmann::json& entry_;
    std::string file_;
    std::string place_;
    TemplateLibrary& templates_;
    std::function<void(PendingRef)> addRef_;
    std::set<std::string, std::less<>> used_;
};

// Writes a component's fields to JSON: references as scene paths, or as handles for copies.
class FieldWriter : public Fields {
public:
    enum class Refs { Paths, Handles };
    FieldWriter(nlohmann::json& out, Refs refs) : out_(out), refs_(refs) {}
    void field(const char* name, FieldValue value, const FieldRule& rule) override;

private:
    nlohmann::json& out_;
    Refs refs_;
};

// JSON forms shared by the reader and the writer.
nlohmann::json floatJson(float v);
nlohmann::json toJson(const glm::vec3& v);
nlohmann::json toJson(const Color& c);
nlohmann::json toJson(const glm::quat& q);
nlohmann::json eulerJson(const glm::quat& q);
// [r, g, b], [r, g, b, a] or "#rrggbb"; false for anything else.
bool readColor(const nlohmann::json& value, Color& out);
// A JSON number as a float; false when it is no number or beyond a float's range.
bool readFloat(const nlohmann::json& value, float& out);
// A JSON number that is a whole number a long long holds; false for anything else.
bool readWholeNumber(const nlohmann::json& value, long long& out);
// A number for messages: whole numbers without a decimal point.
std::string numberText(double value);

}  // namespace sky
