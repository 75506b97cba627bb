#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/fields.h"

namespace sky {

class GameObject;

// A deep copy of an object tree with its components, placed in the running scene (or under
// `parent`). References inside the copy point into the copy; others keep their target.
GameObject& instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent = nullptr);
GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

// A new object tree from a template file. A broken template logs its error and gives nullptr.
GameObject* instantiate(const TemplateRef& templ, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent = nullptr);

}  // namespace sky
