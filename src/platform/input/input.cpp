#include "platform/input/input.h"

#include <cctype>

namespace sky {

std::string Input::canonical(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

static bool sameName(std::string_view canonicalName, std::string_view name) {
    if (canonicalName.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (canonicalName[i] != std::tolower(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

const Input::Key* Input::find(std::string_view name) const {
    for (const Key& k : keys_)
        if (sameName(k.name, name)) return &k;
    return nullptr;
}

Input::Key* Input::find(std::string_view name) {
    return const_cast<Key*>(static_cast<const Input*>(this)->find(name));
}

Input::Key& Input::key(std::string_view name) {
    if (Key* k = find(name)) return *k;
    keys_.push_back({canonical(name)});
    return keys_.back();
}

bool Input::getKey(std::string_view name) const {
    const Key* k = find(name);
    return k && k->held;
}

bool Input::getKeyDown(std::string_view name) const {
    const Key* k = find(name);
    return k && k->down;
}

bool Input::getKeyUp(std::string_view name) const {
    const Key* k = find(name);
    return k && k->up;
}

void Input::setHeld(std::string_view name, bool held) { key(name).wanted = held; }

void Input::tap(std::string_view name) {
    Key& k = key(name);
    k.wanted = true;
    k.tapped = true;
}

void Input::beginFrame() {
    for (Key& k : keys_) {
        bool was = k.held;
        k.held = k.wanted;
        k.down = k.held && !was;
        k.up = !k.held && was;
        if (k.tapped && k.held) {
            k.tapped = false;
            k.wanted = false;
        }
    }
}

}  // namespace sky
