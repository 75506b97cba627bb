/*
 * Walks a live object tree depth first and writes it as JSON, which flattening and SceneBuilder
 * can turn back into objects. Components describe their own fields through a FieldWriter. Handle
 * mode serves run-time copies: it adds "$source" handles, which the builder maps to the new
 * objects.
 */
#include "platform/scene/object_writer.h"

#include "platform/core/game_object.h"
#include "platform/core/logger.h"

namespace sky {

using nlohmann::json;

json writeObject(const GameObject& object, FieldWriter::Refs refs) {
    const bool forCopy = refs == FieldWriter::Refs::Handles;
    const Transform& t = object.transform();
    json out = {{"name", object.name()}};
    // Default tag, layer and active state are not written, as the builder leaves a new object
    // alone where a key is absent.
    if (!object.tag().empty()) out["tag"] = object.tag();
    if (object.layer() != 0) out["layer"] = object.layer();
    if (!object.activeSelf()) out["active"] = false;
    out["position"] = toJson(t.localPosition());
    // A copy keeps the quaternion itself, without the rounding of a trip through Euler angles.
    out["rotation"] = forCopy ? toJson(t.localRotation()) : eulerJson(t.localRotation());
    out["scale"] = toJson(t.localScale());
    if (forCopy) out["$source"] = object.handle().packed();

    json components = json::array();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = *object.component(i);
        if (c.typeName().empty()) {
            logWarning("a component of " + object.path() +
                       " has no registered type and is left out");
            continue;
        }
        json entry = {{"type", std::string(c.typeName())}};
        if (!c.enabled()) entry["enabled"] = false;
        if (forCopy) entry["$source"] = c.handle().packed();
        FieldWriter writer(entry, refs);
        // Fills entry through the writer, so it has to finish before entry is moved into the list.
        c.describe(writer);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);

    if (object.childCount() > 0) {
        json children = json::array();
        for (std::size_t i = 0; i < object.childCount(); ++i)
            children.push_back(writeObject(*object.child(i), refs));
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace sky
