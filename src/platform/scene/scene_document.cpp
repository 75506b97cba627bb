/*
 * Turns the JSON of a scene or of one object tree into a flat list of build nodes, in two passes
 * over each tree. The first replaces template instances in place, laying the instance's own keys
 * over the template's. The second moves the result into nodes that refer to their parent by index.
 * On the way, "$" keys in the JSON record which file wrote what, so that later messages can name
 * it. Names are checked in the second pass, once merging has settled them.
 */
#include "platform/scene/scene_document.h"

#include <map>
#include <set>

#include "platform/render/render_settings.h"
#include "platform/scene/field_io.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/template_library.h"

namespace sky {

using nlohmann::json;

namespace {

// An instance written in a scene has depth 0 and each template inside a template adds 1, so 16
// nested ones pass and the seventeenth is refused. The limit on object levels cannot stand in for
// this: a template whose root is an instance of itself stays on one level.
constexpr int kMaxTemplateDepth = 16;

// A missing key, a value of another type and a node that is no object all give the fallback, so
// this can be asked of JSON that is not checked yet.
std::string textOr(const json& object, const char* key, const std::string& fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// An object whose name is missing or not a string counts as "GameObject" in matching, in paths and
// in the sibling check alike.
std::string nameOf(const json& object) {
    return textOr(object, "name", "GameObject");
}

void mergeObject(json& base, const json& over, const std::string& file);

// Component overrides match the template's components by type, in order of appearance.
void mergeComponents(json& base, const json& over, const std::string& file) {
    std::map<std::string, int> seen;
    for (const json& entry : over) {
        std::string type = textOr(entry, "type", "");
        // The second "Button" entry gets nth 1: the first Button in `base` fails the test and
        // lowers it to 0, the second one matches. Components of other types leave nth alone, as
        // the type is compared first.
        int nth = seen[type]++;
        json* match = nullptr;
        for (json& c : base)
            if (textOr(c, "type", "") == type && nth-- == 0) {
                match = &c;
                break;
            }
        if (!match) {
            // The added entry counts as one of `base` from here on; the next entry of its type has
            // a higher nth, passes over it and is added too.
            json added = entry;
            if (added.is_object()) added["$file"] = file;
            base.push_back(std::move(added));
            continue;
        }
        // A value is replaced whole: a list in the override does not join the template's list.
        for (auto& [key, value] : entry.items()) {
            (*match)[key] = value;
            (*match)[kWrittenInKey][key] = file;
        }
    }
}

// Child overrides match the template's children by name; others are added.
void mergeChildren(json& base, const json& over, const std::string& file) {
    for (const json& entry : over) {
        json* match = nullptr;
        // An entry with its own "template" is a further instance, so it is added even if a child
        // has its name. One without a name is added as well, as the default name could match an
        // unnamed child by accident.
        if (entry.is_object() && !entry.contains("template") && entry.contains("name"))
            for (json& c : base)
                if (c.is_object() && nameOf(c) == nameOf(entry)) {
                    match = &c;
                    break;
                }
        if (match) {
            mergeObject(*match, entry, file);
        } else {
            json added = entry;
            if (added.is_object()) added["$file"] = file;
            base.push_back(added);
        }
    }
}

void mergeObject(json& base, const json& over, const std::string& file) {
    for (auto& [key, value] : over.items()) {
        // The instance is already being replaced; a key left here would have it expanded again
        // when an enclosing template's children are walked.
        if (key == "template") continue;
        if ((key == "components" || key == "children") && !value.is_array())
            throw SceneError(file + ": object \"" + nameOf(over) + "\": \"" + key +
                             "\" must be a list");
        if (key == "components") {
            if (!base.contains(key)) base[key] = json::array();
            mergeComponents(base[key], value, file);
        } else if (key == "children") {
            if (!base.contains(key)) base[key] = json::array();
            mergeChildren(base[key], value, file);
        } else {
            base[key] = value;
            base[kWrittenInKey][key] = file;
        }
    }
}

// Replaces template instances in a tree by their templates with the instance's overrides,
// working in place so that no subtree is copied more than once. `depth` counts templates inside
// templates, `level` the objects above this one.
void expand(json& node, const std::string& file, TemplateLibrary& templates, int depth, int level) {
    if (!node.is_object()) throw SceneError(file + ": each object must be a JSON object");
    if (level >= kMaxObjectLevels)
        throw SceneError(file + ": object \"" + nameOf(node) + "\": objects nest deeper than " +
                         std::to_string(kMaxObjectLevels) + " levels");
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string())
            throw SceneError(file + ": object \"" + nameOf(node) + "\": \"template\" is a name");
        const std::string name = t->get<std::string>();
        if (depth >= kMaxTemplateDepth)
            throw SceneError(file + ": template \"" + name +
                             "\" nests too deep (does it contain itself?)");
        json base;
        try {
            // The error is passed on with the file and object that asked for the template.
            base = templates.get(name);
        } catch (const SceneError& e) {
            throw SceneError(file + ": object \"" + nameOf(node) + "\": " + e.what());
        }
        const std::string templateFile = templates.fileOf(name);
        // Expanding the template before the overrides go on lets them match children that come
        // from templates deeper down. The level stays the same, since the template's root takes
        // the instance's place.
        expand(base, templateFile, templates, depth + 1, level);
        base["$instance"] = name;
        base["$file"] = templateFile;
        mergeObject(base, node, file);
        // Until here `node` still holds the overrides; `t` points into the old value and must not
        // be used after this.
        node = std::move(base);
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array())
            throw SceneError(file + ": object \"" + nameOf(node) +
                             "\": \"children\" must be a list");
        // Children that came with a template are expanded already and hold no "template", so
        // walking them again changes nothing; this is for children written here or added by an
        // override.
        for (json& child : *children)
            expand(child, textOr(child, "$file", file), templates, depth, level + 1);
    }
}

// Object paths must name one object: in files a name holds no "/" nor NUL, and no two
// siblings share a name.
class SiblingNames {
public:
    explicit SiblingNames(bool check) : check_(check) {}
    bool checks() const { return check_; }
    void add(const json& node, const std::string& file, const std::string& path) {
        if (!check_) return;
        const std::string name = nameOf(node);
        auto fail = [&](const std::string& problem) {
            std::string shown;  // a NUL would end the message
            for (char c : path)
                shown += c == '\0' ? std::string("\\0") : std::string(1, c);
            throw SceneError(file + ": object \"" + shown + "\": " + problem);
        };
        if (name.find('/') != std::string::npos) fail("a name cannot hold \"/\"");
        if (name.find('\0') != std::string::npos) fail("a name cannot hold a NUL character");
        if (!names_.insert(name).second)
            fail("another object next to it has the same name (a path must name one object)");
    }

private:
    bool check_;
    std::set<std::string> names_;
};

// The expanded tree is the loader's own and goes once it is flat: its objects' keys are moved
// into the nodes rather than copied.
void flatten(json& node, int parent, int instanceRoot, std::string file,
             const std::string& parentPath, SiblingNames& siblings, std::vector<BuildNode>& out) {
    // Taken before the push, so it is this node's own place: A with children B and D, and C under
    // B, gives A 0, B 1, C 2, D 3, with parents -1, 0, 1, 0.
    const int index = int(out.size());
    file = textOr(node, "$file", file);
    if (node.contains("$instance")) instanceRoot = index;
    BuildNode built;
    built.parent = parent;
    built.instanceRoot = instanceRoot;
    built.file = file;
    built.path = parentPath.empty() ? nameOf(node) : parentPath + "/" + nameOf(node);
    // Must come before the keys are moved out below, which leaves nulls behind: the name would
    // then read as "GameObject".
    siblings.add(node, fileOfKey(node, "name", file), built.path);
    built.object = json::object();
    for (auto& [key, value] : node.items())
        if (key != "children") built.object[key] = std::move(value);
    const std::string path = built.path;  // `out` grows below
    out.push_back(std::move(built));
    if (auto children = node.find("children"); children != node.end()) {
        SiblingNames names(siblings.checks());
        for (json& child : *children)
            flatten(child, index, instanceRoot, file, path, names, out);
    }
}

}  // namespace

std::vector<BuildNode> flattenObject(const json& object, const std::string& file,
                                     TemplateLibrary& templates, ObjectSource source) {
    std::vector<BuildNode> nodes;
    json expanded = object;
    expand(expanded, file, templates, 0, 0);
    // Live objects may share names or hold a "/", so a copy of them is not checked at any level.
    SiblingNames root(source == ObjectSource::File);
    flatten(expanded, -1, -1, file, "", root, nodes);
    return nodes;
}

SceneDocument sceneDocumentFrom(json doc, const std::string& file, const std::string& name,
                                TemplateLibrary& templates) {
    if (!doc.is_object()) throw SceneError(file + ": a scene file is a JSON object");
    // Has to run on the file as read, since expand() writes such keys itself.
    refuseLoaderKeys(doc, file);
    for (auto& [key, value] : doc.items())
        if (key != "settings" && key != "objects")
            throw SceneError(file + ": unknown key \"" + key +
                             "\" (a scene has \"settings\" and \"objects\")");
    SceneDocument scene;
    scene.name = name;
    scene.file = file;
    if (doc.contains("settings")) {
        if (!doc["settings"].is_object())
            throw SceneError(file + ": \"settings\" must be an object");
        scene.settings = doc["settings"];
        // The settings are parsed here just for the complaints; the document keeps the JSON.
        std::string problems;
        readRenderSettings(scene.settings, problems);
        if (!problems.empty()) throw SceneError(file + ": settings: " + problems);
    }
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) throw SceneError(file + ": \"objects\" must be a list");
        SiblingNames roots(true);
        for (json& object : doc["objects"]) {
            // `roots` and the node list serve all objects of the scene: if the first tree fills
            // nodes 0 to 3, the next root is node 4, again with parent -1.
            expand(object, file, templates, 0, 0);
            flatten(object, -1, -1, file, "", roots, scene.nodes);
        }
    }
    return scene;
}

SceneDocument readSceneDocument(const std::string& file, const std::string& name,
                                TemplateLibrary& templates) {
    // A SceneError is no JSON exception and passes through as it is; the library's own errors
    // become one here, so callers have a single type to catch.
    try {
        return sceneDocumentFrom(readJsonFile(file), file, name, templates);
    } catch (const nlohmann::json::exception& e) {
        throw SceneError(file + ": " + e.what());
    }
}

}  // namespace sky
