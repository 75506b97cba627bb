#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"

namespace sky {

class GameObject;

// Component types by the name scene files use. Each folder registers its types explicitly, one
// line per type, in its own registry file.
class TypeRegistry {
public:
    template <class T>
    void add(std::string name) {
        addEntry(std::move(name), typeid(T), Component::hooksOf<T>(),
                 [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }

    bool has(std::string_view name) const { return byName_.find(name) != byName_.end(); }
    // Creates a registered type on an object; nullptr for an unknown name.
    Component* create(std::string_view name, GameObject& object) const;
    // The registered name of a type, or an empty view.
    std::string_view nameOf(const std::type_info& type) const;
    // Every registered name, sorted.
    std::vector<std::string_view> names() const;
    // A new component of a registered type on no object (to look at its fields); nullptr for an
    // unknown name.
    std::unique_ptr<Component> make(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        std::type_index type;
        std::uint8_t hooks;
        std::unique_ptr<Component> (*make)();
    };
    void addEntry(std::string name, std::type_index type, std::uint8_t hooks,
                  std::unique_ptr<Component> (*make)());

    std::deque<Entry> entries_;  // stable, so names can be viewed
    std::map<std::string, const Entry*, std::less<>> byName_;
    std::map<std::type_index, const Entry*> byType_;
};

}  // namespace sky
