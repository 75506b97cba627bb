#pragma once

#include <nlohmann/json.hpp>

#include "platform/scene/field_io.h"

namespace sky {

class GameObject;

// An object tree in the scene-file form. With handle references every object and component
// also records where it came from, so a copy built from it can point its references into itself.
nlohmann::json writeObject(const GameObject& object, FieldWriter::Refs refs);

}  // namespace sky
