#include "platform/scene/scene_document.h"

#include <map>

#include "platform/scene/scene_error.h"
#include "platform/scene/template_library.h"

namespace sky {

using nlohmann::json;

namespace {

constexpr int kMaxTemplateDepth = 16;

std::string textOr(const json& object, const char* key, const std::string& fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string nameOf(const json& object) {
    return textOr(object, "name", "GameObject");
}

void mergeObject(json& base, const json& over, const std::string& file);

// Component overrides match the template's components by type, in order of appearance.
void mergeComponents(json& base, const json& over) {
    std::map<std::string, int> seen;
    for (const json& entry : over) {
        std::string type = textOr(entry, "type", "");
        int nth = seen[type]++;
        json* match = nullptr;
        for (json& c : base)
            if (textOr(c, "type", "") == type && nth-- == 0) {
                match = &c;
                break;
            }
        if (!match) {
            base.push_back(entry);
            continue;
        }
        for (auto& [key, value] : entry.items())
            (*match)[key] = value;
    }
}

// Child overrides match the template's children by name; others are added.
void mergeChildren(json& base, const json& over, const std::string& file) {
    for (const json& entry : over) {
        json* match = nullptr;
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
        if (key == "template") continue;
        if ((key == "components" || key == "children") && !value.is_array())
            throw SceneError(file + ": object \"" + nameOf(over) + "\": \"" + key +
                             "\" must be a list");
        if (key == "components") {
            if (!base.contains(key)) base[key] = json::array();
            mergeComponents(base[key], value);
        } else if (key == "children") {
            if (!base.contains(key)) base[key] = json::array();
            mergeChildren(base[key], value, file);
        } else {
            base[key] = value;
        }
    }
}

// Replaces template instances in a tree by their templates with the instance's overrides,
// working in place so that no subtree is copied more than once.
void expand(json& node, const std::string& file, TemplateLibrary& templates, int depth) {
    if (!node.is_object()) throw SceneError(file + ": each object must be a JSON object");
    if (auto t = node.find("template"); t != node.end()) {
        if (!t->is_string())
            throw SceneError(file + ": object \"" + nameOf(node) + "\": \"template\" is a name");
        const std::string name = t->get<std::string>();
        if (depth >= kMaxTemplateDepth)
            throw SceneError(file + ": template \"" + name +
                             "\" nests too deep (does it contain itself?)");
        json base;
        try {
            base = templates.get(name);
        } catch (const SceneError& e) {
            throw SceneError(file + ": object \"" + nameOf(node) + "\": " + e.what());
        }
        const std::string templateFile = templates.fileOf(name);
        expand(base, templateFile, templates, depth + 1);
        base["$instance"] = name;
        base["$file"] = templateFile;
        mergeObject(base, node, file);
        node = std::move(base);
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array())
            throw SceneError(file + ": object \"" + nameOf(node) +
                             "\": \"children\" must be a list");
        for (json& child : *children)
            expand(child, textOr(child, "$file", file), templates, depth);
    }
}

void flatten(const json& node, int parent, int instanceRoot, std::string file,
             const std::string& parentPath, std::vector<BuildNode>& out) {
    const int index = int(out.size());
    file = textOr(node, "$file", file);
    if (node.contains("$instance")) instanceRoot = index;
    BuildNode built;
    built.object = json::object();
    for (auto& [key, value] : node.items())
        if (key != "children") built.object[key] = value;
    built.parent = parent;
    built.instanceRoot = instanceRoot;
    built.file = file;
    built.path = parentPath.empty() ? nameOf(node) : parentPath + "/" + nameOf(node);
    const std::string path = built.path;  // `out` grows below
    out.push_back(std::move(built));
    if (auto children = node.find("children"); children != node.end())
        for (const json& child : *children)
            flatten(child, index, instanceRoot, file, path, out);
}

}  // namespace

std::vector<BuildNode> flattenObject(const json& object, const std::string& file,
                                     TemplateLibrary& templates) {
    std::vector<BuildNode> nodes;
    json expanded = object;
    expand(expanded, file, templates, 0);
    flatten(expanded, -1, -1, file, "", nodes);
    return nodes;
}

SceneDocument sceneDocumentFrom(json doc, const std::string& file, const std::string& name,
                                TemplateLibrary& templates) {
    if (!doc.is_object()) throw SceneError(file + ": a scene file is a JSON object");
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
    }
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) throw SceneError(file + ": \"objects\" must be a list");
        for (json& object : doc["objects"]) {
            expand(object, file, templates, 0);
            flatten(object, -1, -1, file, "", scene.nodes);
        }
    }
    return scene;
}

SceneDocument readSceneDocument(const std::string& file, const std::string& name,
                                TemplateLibrary& templates) {
    try {
        return sceneDocumentFrom(readJsonFile(file), file, name, templates);
    } catch (const nlohmann::json::exception& e) {
        throw SceneError(file + ": " + e.what());
    }
}

}  // namespace sky
