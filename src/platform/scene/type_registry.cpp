/*
 * Stores one entry per registered component name and finds it by name or by C++ type. entries_
 * owns the data and both maps point into it, so entries must stay where they are. create() and
 * make() both call the entry's stored function; create() also attaches the result to an object.
 */
#include "platform/scene/type_registry.h"

#include "platform/core/game_object.h"

namespace sky {

void TypeRegistry::addEntry(std::string name, std::type_index type, std::uint8_t hooks,
                            std::unique_ptr<Component> (*make)()) {
    // The first registration of a name wins and a repeat is ignored. A type added under a second
    // name can be created by either, but nameOf() keeps giving the first.
    if (has(name)) return;
    // A deque doesn't move its elements when it grows at the end, so the pointers stored below
    // stay valid.
    const Entry& e = entries_.emplace_back(Entry{std::move(name), type, hooks, make});
    byName_.emplace(e.name, &e);
    byType_.emplace(e.type, &e);
}

Component* TypeRegistry::create(std::string_view name, GameObject& object) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    const Entry& e = *it->second;
    return &object.attach(e.make(), e.hooks, e.name);
}

std::vector<std::string_view> TypeRegistry::names() const {
    std::vector<std::string_view> out;
    // The views point into the map's keys and last as long as the registry; the map's order makes
    // them sorted.
    for (const auto& [name, entry] : byName_)
        out.push_back(name);
    return out;
}

std::unique_ptr<Component> TypeRegistry::make(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second->make();
}

std::string_view TypeRegistry::nameOf(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? std::string_view() : std::string_view(it->second->name);
}

}  // namespace sky
