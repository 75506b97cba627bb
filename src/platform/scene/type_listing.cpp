/*
 * Writes the text reference of component types. It first counts carriers by expanding the shipped
 * scenes and templates into documents, without building any objects. Then it makes one fresh
 * component per registered type and lets it describe itself twice: to a FieldWriter, which
 * collects the starting values as JSON, and to a FieldLister, which turns each field into a line
 * and looks its default up in that JSON. Both passes rely on describe() reporting the fields under
 * the same names.
 */
#include "platform/scene/type_listing.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/scene/field_io.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_library.h"
#include "platform/scene/type_registry.h"

namespace sky {

using nlohmann::json;

namespace {

// The name a listing gives each kind of field value.
struct TypeNamer {
    // Used by component() to turn the C++ type of a component reference into its registered name.
    const TypeRegistry& types;

    // The plain pointer overloads exist to be chosen by type; their argument is not read, so null
    // will do.
    std::string operator()(int*) const { return "integer"; }
    std::string operator()(float*) const { return "number"; }
    std::string operator()(bool*) const { return "boolean"; }
    std::string operator()(std::string*) const { return "text"; }
    std::string operator()(glm::vec2*) const { return "vector2"; }
    std::string operator()(glm::vec3*) const { return "vector3"; }
    std::string operator()(glm::quat*) const { return "rotation"; }
    std::string operator()(Color*) const { return "colour"; }
    std::string operator()(ObjectRef*) const { return "object"; }
    std::string operator()(ComponentRefSlot s) const { return component(*s.type); }
    std::string operator()(TemplateRef*) const { return "template"; }
    std::string operator()(std::vector<Binding>*) const { return "calls"; }
    std::string operator()(json*) const { return "json"; }
    std::string operator()(ComponentRefArray a) const { return "list<" + component(*a.type) + ">"; }
    // Names the element by calling the matching overload with a null pointer: a vector of float
    // gives "list<number>". A vector of Binding has its own non-template overload, which wins, and
    // gives "calls".
    template <class T>
    std::string operator()(std::vector<T>*) const {
        return "list<" + (*this)(static_cast<T*>(nullptr)) + ">";
    }

    std::string component(const std::type_info& type) const {
        // nameOf answers an empty view for a type that isn't registered, which is then listed
        // under the general word "component".
        std::string_view name = types.nameOf(type);
        return name.empty() ? "component" : std::string(name);
    }
};

// Lists a fresh component's fields with the values it starts with.
class FieldLister : public Fields {
public:
    // Keeps references to all three arguments, so they must outlive the lister; out is the listing
    // itself, and lines are appended to it directly.
    FieldLister(const TypeRegistry& types, const json& defaults, std::string& out)
        : types_(types), defaults_(defaults), out_(out) {}

    // Appends one line per field, in the order in which describe() reports them.
    void field(const char* name, FieldValue value, const FieldRule& rule) override {
        out_ += "  ";
        out_ += name;
        out_ += ' ';
        out_ += std::visit(TypeNamer{types_}, value);
        if (rule.flags & kRequired) out_ += " required";
        if (rule.limitsNumbers())
            out_ += " range=" + numberText(rule.min) + ".." + numberText(rule.max);
        if (!rule.choices.empty()) {
            out_ += " choices=";
            // The bar goes before each choice but the first, so the choices a and b come out as
            // "choices=a|b".
            for (std::size_t i = 0; i < rule.choices.size(); ++i) {
                if (i > 0) out_ += '|';
                out_ += rule.choices[i];
            }
        }
        // A required field gets no default, since the file must give it. Other fields show one if
        // the writer stored a value, printed as JSON, so text appears in quotes.
        if (!(rule.flags & kRequired))
            if (auto it = defaults_.find(name); it != defaults_.end())
                out_ += " default=" + it->dump();
        out_ += "\n";
    }

private:
    const TypeRegistry& types_;
    const json& defaults_;
    std::string& out_;
};

using TypeCounts = std::map<std::string, int, std::less<>>;

void countCarriers(const SceneDocument& doc, TypeCounts& uses) {
    for (const BuildNode& node : doc.nodes) {
        // A set, so that an object with two components of one type adds 1 to that type's count,
        // not 2.
        std::set<std::string> carried;
        // A node without a component list counts as having an empty one, and entries without a
        // text "type" are passed over.
        for (const json& c : node.object.value("components", json::array()))
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                carried.insert(c["type"].get<std::string>());
        for (const std::string& type : carried)
            ++uses[type];
    }
}

// How many objects of the shipped scenes carry each component type.
TypeCounts objectsCarrying(SceneManager& scenes) {
    TypeCounts uses;
    // A SceneError from a broken scene is not caught here and ends the whole listing, unlike one
    // from a template below.
    for (const std::string& name : scenes.sceneNames())
        countCarriers(readSceneDocument(scenes.sceneFile(name), name, scenes.templates()), uses);
    return uses;
}

// The same over the shipped templates, each expanded as one instance: what the game creates
// from templates while it runs (a flying vehicle at take-off) is counted here.
TypeCounts templateObjectsCarrying(TemplateLibrary& templates) {
    TypeCounts uses;
    for (const std::string& name : templates.names()) {
        // The nested braces spell {"objects": [{"template": NAME}]}, a scene whose single object
        // is an instance of the template.
        json instance = {{"objects", json::array({{{"template", name}}})}};
        try {
            // The template is fully expanded before countCarriers starts, so one that fails to
            // expand adds nothing to the counts.
            countCarriers(
                sceneDocumentFrom(std::move(instance), templates.fileOf(name), name, templates),
                uses);
        } catch (const SceneError&) {
            // A broken template counts for nothing here; loading a scene that uses it says why.
        }
    }
    return uses;
}

// Looks up without inserting; a type that nobody carries has no entry and counts as 0.
int countOf(const TypeCounts& counts, std::string_view type) {
    auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

std::string listComponentTypes(const TypeRegistry& types, SceneManager& scenes) {
    const TypeCounts uses = objectsCarrying(scenes);
    const TypeCounts inTemplates = templateObjectsCarrying(scenes.templates());
    std::string out;
    for (std::string_view name : types.names()) {
        // The name comes from the same registry, so make() finds an entry for it. The component
        // sits on no object and is dropped at the end of the round.
        std::unique_ptr<Component> fresh = types.make(name);
        json defaults = json::object();
        FieldWriter writer(defaults, FieldWriter::Refs::Paths);
        // This pass must come first, because the lister below reads the defaults it fills in.
        fresh->describe(writer);
        // Goes in before the second describe(), which appends the field lines to the same string.
        out += std::string(name) + " used=" + std::to_string(countOf(uses, name)) +
               " templates=" + std::to_string(countOf(inTemplates, name)) + "\n";
        FieldLister lister(types, defaults, out);
        fresh->describe(lister);
    }
    return out;
}

}  // namespace sky
