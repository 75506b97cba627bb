/*
 * Builds game objects from flattened nodes in two phases. The first creates each object with its
 * components in node order and attaches it to its parent, while references met on the way are
 * queued in refs_ with the index of their node. The second, resolve(), fills those slots once
 * their possible targets exist. Call buildSome() until it returns true, then resolve(), then
 * takeRoots(), because path lookups need both the built objects and the roots. Until they are
 * taken, the builder owns the trees through roots_; built_ and the copy maps hold plain pointers
 * into them.
 */
#include "platform/scene/scene_builder.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/type_registry.h"

namespace sky {

using nlohmann::json;

namespace {

// Neither "template" nor "children" is listed: expansion and flattening have consumed them before
// a node gets here, so either one would be refused as unknown.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",  "tag",        "layer",     "active", "position", "rotation",
    "scale", "components", "$instance", "$file",  "$source",  kWrittenInKey};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "$source", "$file"};

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

// built_ takes its size from nodes_, not from the parameter, which has been moved from by then.
// This relies on nodes_ being declared before built_ in the class.
SceneBuilder::SceneBuilder(const TypeRegistry& types, TemplateLibrary& templates,
                           std::vector<BuildNode> nodes)
    : types_(types), templates_(templates), nodes_(std::move(nodes)), built_(nodes_.size()) {}

// Defined here, where GameObject is a complete type, because destroying roots_ deletes objects the
// header only forward declares.
SceneBuilder::~SceneBuilder() = default;

// Continues at next_, so loading can be spread over several calls. With 5 nodes and a budget of 2,
// the calls build 2, 2 and 1 objects and return false, false and true.
bool SceneBuilder::buildSome(std::size_t budget) {
    for (std::size_t n = 0; n < budget && next_ < nodes_.size(); ++n) {
        const std::size_t index = next_++;
        try {
            buildNode(index);
        } catch (const nlohmann::json::exception& e) {
            // A value of a shape no check above expected: still a message, never a crash.
            throw SceneError(nodes_[index].file + ": object " + inQuotes(nodes_[index].path) +
                             ": " + e.what());
        }
    }
    return next_ == nodes_.size();
}

// Keeps the new object in a local unique_ptr until its keys and components have been read. A throw
// on the way therefore frees it, and neither built_ nor the parent ever sees a half-built object.
void SceneBuilder::buildNode(std::size_t index) {
    const BuildNode& node = nodes_[index];
    const json& o = node.object;
    const std::string place = "object " + inQuotes(node.path);
    // Overrides can come from another file than the object, so a message names the file that wrote
    // the key at fault.
    auto where = [&](std::string_view key) { return fileOfKey(o, key, node.file) + ": " + place; };
    auto fail = [&](const std::string& key, const std::string& problem) {
        throw SceneError(where(key) + ": " + inQuotes(key) + " " + problem);
    };
    for (auto& [key, value] : o.items())
        if (!kObjectKeys.count(key))
            throw SceneError(where(key) + ": unknown key " + inQuotes(key));
    // Checked ahead of value() below, which would throw a json error with a less helpful message
    // for a name that is not text.
    if (o.contains("name") && !o["name"].is_string()) fail("name", "must be a text");

    auto object = std::make_unique<GameObject>(o.value("name", "GameObject"));
    GameObject& obj = *object;
    if (o.contains("tag")) {
        if (!o["tag"].is_string()) fail("tag", "must be a text");
        obj.setTag(o["tag"].get<std::string>());
    }
    if (o.contains("layer")) {
        // Layers 0 and 31 pass, while 32, -1 and anything readWholeNumber() rejects end in the
        // same message.
        long long layer = -1;
        if (!readWholeNumber(o["layer"], layer) || layer < 0 || layer > 31)
            fail("layer", "must be an integer from 0 to 31");
        obj.setLayer(int(layer));
    }
    if (o.contains("active")) {
        if (!o["active"].is_boolean()) fail("active", "must be true or false");
        obj.setActive(o["active"].get<bool>());
    }
    // Remembers which new object stands for the written handle, so resolveOne() can turn
    // references to the original into references to the copy.
    if (o.contains("$source")) objectCopies_[o["$source"].get<std::uint64_t>()] = &obj;

    // The transform keys read like fields of the object itself.
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    // The callback drops references because the three fields read here are plain vectors and a
    // quaternion, which queue none.
    FieldReader placement(o, node.file, place, templates_, [](PendingRef) {});
    placement.field("position", &position, {});
    placement.field("rotation", &rotation, {});
    placement.field("scale", &scale, {});
    obj.transform().setLocalPosition(position);
    obj.transform().setLocalRotation(rotation);
    obj.transform().setLocalScale(scale);

    if (o.contains("components")) {
        if (!o["components"].is_array()) fail("components", "must be a list");
        for (const json& entry : o["components"])
            buildComponent(entry, obj, index, fileOfKey(o, "components", node.file), place);
    }

    built_[index] = &obj;
    if (node.parent < 0) {
        roots_.push_back(std::move(object));
    } else {
        // The parent's slot is already filled, since nodes come parent first. An order with a
        // child ahead of its parent would dereference null here.
        built_[node.parent]->addChild(std::move(object));
    }
}

void SceneBuilder::buildComponent(const json& entry, GameObject& object, std::size_t index,
                                  const std::string& listFile, const std::string& place) {
    // An override that adds a component stamps it with "$file"; other entries fall back to the
    // file that wrote the list.
    const std::string file = entry.is_object() ? entry.value("$file", listFile) : listFile;
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        throw SceneError(file + ": " + place + ": each component needs a \"type\"");
    const std::string type = entry["type"].get<std::string>();
    Component* c = types_.create(type, object);
    if (!c) throw SceneError(file + ": " + place + ": unknown component type " + inQuotes(type));
    const std::string at = place + ": component " + inQuotes(type);
    if (entry.contains("enabled")) {
        if (!entry["enabled"].is_boolean())
            throw SceneError(fileOfKey(entry, "enabled", file) + ": " + at +
                             ": \"enabled\" must be true or false");
        c->setEnabled(entry["enabled"].get<bool>());
    }
    if (entry.contains("$source")) componentCopies_[entry["$source"].get<std::uint64_t>()] = c;
    // Targets may not be built yet, so the reference is only queued. Its node index lets
    // findPath() start from the right template instance later.
    FieldReader reader(entry, file, at, templates_, [this, index](PendingRef ref) {
        ref.node = int(index);
        refs_.push_back(std::move(ref));
    });
    c->describe(reader);
    // Has to follow describe(), which is what marks the component's fields as read.
    reader.checkAllUsed(kComponentKeys);
}

// The path must not be empty, as its first character is read at once. A relative path is tried
// inside the nearest instance, then from the built roots, then in outer; a leading "/" skips the
// first step. For "/Car/Wheel/Hub", first is "Car" and below is "Wheel/Hub", which each root named
// "Car" is asked for in turn.
GameObject* SceneBuilder::findPath(const std::string& path, int node, const Scene* outer) const {
    if (path.front() != '/') {
        int root = nodes_[node].instanceRoot;
        if (root >= 0)
            if (GameObject* o = built_[root]->find(path)) return o;
    }
    std::string_view rest = path;
    if (rest.front() == '/') rest.remove_prefix(1);
    std::size_t slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    std::string_view below =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    for (auto& r : roots_)
        if (r->name() == first)
            if (GameObject* o = r->find(below)) return o;
    return outer ? outer->find(rest) : nullptr;
}

void SceneBuilder::resolveOne(PendingRef& ref, const Scene* outer) {
    GameObject* target = nullptr;
    Component* component = nullptr;
    const bool wantsComponent = std::holds_alternative<ComponentRefSlot>(ref.slot);
    // The copy maps come first: a handle from inside the copied tree leads to the new object, and
    // one from outside falls through to the live tables and keeps its original target.
    if (ref.byHandle) {
        if (wantsComponent) {
            auto it = componentCopies_.find(ref.handle);
            component = it != componentCopies_.end()
                            ? it->second
                            : componentTable().get(Handle::unpack(ref.handle));
            target = component ? &component->gameObject() : nullptr;
        } else {
            auto it = objectCopies_.find(ref.handle);
            target = it != objectCopies_.end() ? it->second
                                               : objectTable().get(Handle::unpack(ref.handle));
        }
        if (!target) return;  // what it pointed at is gone: the copy's reference reads empty
    } else {
        target = findPath(ref.path, ref.node, outer);
        if (!target) throw SceneError(ref.where + ": no object at " + inQuotes(ref.path));
    }

    if (auto* object = std::get_if<ObjectRef*>(&ref.slot)) {
        **object = target;
    } else if (auto* binding = std::get_if<Binding*>(&ref.slot)) {
        (*binding)->target = target;
    } else {
        const ComponentRefSlot& slot = std::get<ComponentRefSlot>(ref.slot);
        // A path names just an object, so component is still null here and the first component the
        // slot accepts is taken. A component found by handle is kept if it fits; otherwise its
        // object is searched the same way.
        if (!component || !slot.accepts(component)) {
            component = nullptr;
            for (std::size_t i = 0; i < target->componentCount() && !component; ++i)
                if (slot.accepts(target->component(i))) component = target->component(i);
        }
        if (!component) {
            std::string_view name = types_.nameOf(*slot.type);
            throw SceneError(
                ref.where + ": " + inQuotes(target->path()) + " has no " +
                (name.empty() ? std::string("component of the needed type") : std::string(name)));
        }
        slot.ref->setHandle(component->handle());
    }
}

// The first pass fills the slots, and the second checks bound calls against the targets just
// found. Bindings without a target and set-active calls are exempt from the check.
void SceneBuilder::resolve(const Scene* outer) {
    for (PendingRef& ref : refs_)
        resolveOne(ref, outer);
    // A call bound in a file must name an operation its target offers, with a fitting argument.
    for (PendingRef& ref : refs_) {
        auto* slot = std::get_if<Binding*>(&ref.slot);
        if (!slot || !(*slot)->target || isSetActive(**slot)) continue;
        const Binding& b = **slot;
        bool found = false;
        for (std::size_t i = 0; i < b.target->componentCount() && !found; ++i) {
            std::optional<MethodBinding> op = findOperation(*b.target->component(i), b.call);
            if (!op) continue;
            // The variant index stands for the argument's kind: 0 none, 1 integer, 2 text. An
            // operation that wants an integer but is bound with the text "3" has index 2 and is
            // refused. Reordering the variant's types would break this match.
            const bool fits = (op->arg() == MethodBinding::Arg::None && b.arg.index() == 0) ||
                              (op->arg() == MethodBinding::Arg::Int && b.arg.index() == 1) ||
                              (op->arg() == MethodBinding::Arg::Text && b.arg.index() == 2);
            // The first component that offers the call decides, so a mismatch throws even if a
            // later component would fit.
            if (!fits)
                throw SceneError(ref.where + ": " + inQuotes(b.call) + " takes " +
                                 (op->arg() == MethodBinding::Arg::None  ? "no argument"
                                  : op->arg() == MethodBinding::Arg::Int ? "an integer \"arg\""
                                                                         : "a text \"arg\""));
            found = true;
        }
        if (!found)
            throw SceneError(ref.where + ": nothing on " + inQuotes(b.target->path()) + " offers " +
                             inQuotes(b.call));
    }
    // The slots are raw pointers into the built components, so they are dropped once used; a
    // second resolve() finds nothing to do.
    refs_.clear();
}

// Passes ownership to the caller and leaves roots_ empty, after which findPath() can no longer
// search the built roots.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::takeRoots() {
    return std::move(roots_);
}

}  // namespace sky
