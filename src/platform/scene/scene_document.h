#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class TemplateLibrary;

// One object to build: its own keys (children removed), in depth-first order so that a parent
// always comes before its children.
struct BuildNode {
    nlohmann::json object;
    int parent = -1;
    int instanceRoot = -1;  // the nearest template instance at or above it
    std::string file;       // where it was written, for messages
    std::string path;       // its place in the scene, for messages
};

// A scene file read and its templates expanded: pure data, built off the main thread.
struct SceneDocument {
    std::string name;
    std::string file;
    nlohmann::json settings = nlohmann::json::object();
    std::vector<BuildNode> nodes;
};

// Both throw SceneError naming the file and the object.
SceneDocument readSceneDocument(const std::string& file, const std::string& name,
                                TemplateLibrary& templates);
SceneDocument sceneDocumentFrom(nlohmann::json doc, const std::string& file,
                                const std::string& name, TemplateLibrary& templates);
// Objects and their templates nest at most this deep in a scene.
inline constexpr int kMaxObjectLevels = 256;

// Whether an object tree comes from a file, whose names must make every path unambiguous, or
// is a written copy of live objects, named as the game named them.
enum class ObjectSource { File, Copy };

// The nodes of one object tree (a template instance, or a written copy of live objects).
std::vector<BuildNode> flattenObject(const nlohmann::json& object, const std::string& file,
                                     TemplateLibrary& templates, ObjectSource source);

}  // namespace sky
