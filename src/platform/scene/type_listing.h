#pragma once

#include <string>

namespace sky {

class SceneManager;
class TypeRegistry;

// The scene author's reference: every component type scene files can use, each as a line
// "TYPE used=N" (N: the objects of the shipped scenes that carry it, templates expanded),
// followed by its fields indented, one a line: "NAME TYPE [required] [range=MIN..MAX]
// [choices=A|B] [default=VALUE]". Throws SceneError when a shipped scene is broken.
std::string listComponentTypes(const TypeRegistry& types, SceneManager& scenes);

}  // namespace sky
