/*
 * Collects what devices and on-screen controls report between frames and turns it into one steady
 * state per frame. The setters for keys, axes, mouse and wheel write pending values, and
 * beginFrame moves them into the values that the queries read. It should run once per frame before
 * the game reads input, since a second run would wipe the down and up edges and the mouse
 * movement. Keys and held axes are created when first set and kept afterwards, so a name nobody
 * has set reads as not held or 0.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace sky {

std::string Input::canonical(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only the second name is lowered, so the first must already be canonical, as stored names are.
// Comparing in place spares a string per query.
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

// The reference points into keys_ and lasts only until another new key is added.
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

// Only the last value set before the frame start counts; a press and release between two frames
// leaves no edge. Use tap for a press that must be seen.
void Input::setHeld(std::string_view name, bool held) {
    key(name).wanted = held;
}

void Input::setKeyboardKey(std::string_view key, bool down) {
    const std::string name = canonical(key);
    auto held = std::find_if(keyboardHolds_.begin(), keyboardHolds_.end(),
                             [&](const auto& h) { return h.first == name; });
    // The release uses the game key remembered at the press, not the present binding, so a key
    // rebound while down does not leave its old game key held. A repeated press replaces its entry
    // instead of adding a second.
    if (held != keyboardHolds_.end()) {
        if (!held->second.empty()) setHeld(held->second, false);
        keyboardHolds_.erase(held);
    }
    if (!down) return;
    // Recorded before the binding is looked up, so takePressedKey also reports keys that are bound
    // to nothing.
    pressedKey_ = name;
    const std::string action(bindings_.actionOf(name));
    keyboardHolds_.emplace_back(name, action);
    if (!action.empty()) setHeld(action, true);
}

std::string Input::takePressedKey() {
    return std::exchange(pressedKey_, std::string());
}

void Input::tap(std::string_view name) {
    Key& k = key(name);
    k.wanted = true;
    k.tapped = true;
}

void Input::setTouchHeld(std::string_view name, bool held) {
    // Kept apart from `wanted`, so a keyboard release cannot end a touch hold; beginFrame holds
    // the key while either is set.
    key(name).touched = held;
}

namespace {

struct ButtonKeys {
    std::string_view button;
    std::string_view keys[2];
};

constexpr ButtonKeys kButtons[] = {{"fire1", {"mouse 0", "left ctrl"}}};

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Tells whether one of the button's keys satisfies `state`. Keys that were never set are passed
// over, and an unknown button gives false.
template <class State>
bool Input::anyKeyOfButton(std::string_view button, State state) const {
    for (const ButtonKeys& b : kButtons) {
        if (!sameText(b.button, button)) continue;
        for (std::string_view name : b.keys)
            if (const Key* k = find(name); k && state(*k)) return true;
    }
    return false;
}

bool Input::getButton(std::string_view name) const {
    return anyKeyOfButton(name, [](const Key& k) { return k.held; });
}

// Down when the first of its keys goes down, up when the last is released.
bool Input::getButtonDown(std::string_view name) const {
    // With "mouse 0" held from an earlier frame, pressing "left ctrl" is no new press: the second
    // test finds a key that is held but did not go down now.
    return anyKeyOfButton(name, [](const Key& k) { return k.down; }) &&
           !anyKeyOfButton(name, [](const Key& k) { return k.held && !k.down; });
}

bool Input::getButtonUp(std::string_view name) const {
    return anyKeyOfButton(name, [](const Key& k) { return k.up; }) && !getButton(name);
}

float Input::getAxis(std::string_view name) const {
    if (sameText(name, "Mouse X")) return mouse_.x;
    if (sameText(name, "Mouse Y")) return mouse_.y;
    if (sameText(name, "Mouse ScrollWheel")) return scroll_;
    const HeldAxis* axis = findAxis(name);
    return axis ? axis->value : 0.0f;
}

const Input::HeldAxis* Input::findAxis(std::string_view name) const {
    for (const HeldAxis& a : axes_)
        if (sameName(a.name, name)) return &a;
    return nullptr;
}

Input::HeldAxis* Input::findAxis(std::string_view name) {
    return const_cast<HeldAxis*>(static_cast<const Input*>(this)->findAxis(name));
}

void Input::setHeldAxis(std::string_view name, float value) {
    // A NaN from a broken layout would steer for ever; it reads as the centre.
    const float v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    if (HeldAxis* a = findAxis(name)) {
        a->wanted = v;
        return;
    }
    // The new axis starts with a value of 0 and takes `v` at the next frame start, like an
    // existing one.
    axes_.push_back({canonical(name), v, 0.0f});
}

void Input::addMouseMotion(float dx, float dy) {
    // Reports add up, so movements of 3 and 4 within one frame read as 7.
    pendingMouse_ += glm::vec2(dx, dy);
}

void Input::addScroll(float steps) {
    pendingScroll_ += steps;
}

void Input::setAcceleration(const glm::vec3& g) {
    // Unlike keys and axes, a measured value is readable at once. It also stops beginFrame from
    // simulating until it is cleared.
    measured_ = true;
    acceleration_ = g;
}

// Arrow keys or the stick tip the resting device by up to a full g on each axis.
void Input::simulateTilt() {
    // Stick and keys add up before the clamp: a stick at 0.5 with "right" held gives 1.5, cut to
    // 1.
    float x = stick_.x + float(getKey("right")) - float(getKey("left"));
    float y = stick_.y + float(getKey("up")) - float(getKey("down"));
    x = std::clamp(x, -1.0f, 1.0f);
    y = std::clamp(y, -1.0f, 1.0f);
    // At y = 0 the last component is -0.2, the resting pitch; y = 1 brings it to -1, and y = -1 to
    // 0.6.
    acceleration_ = {x, -1.0f, -kNeutralPitch - y * (1.0f - kNeutralPitch)};
}

void Input::beginFrame() {
    mouse_ = pendingMouse_;
    scroll_ = pendingScroll_;
    pendingMouse_ = glm::vec2(0.0f);
    pendingScroll_ = 0.0f;
    for (Key& k : keys_) {
        // Last frame's state must be read before `held` is overwritten, as both edges come from
        // comparing the two.
        bool was = k.held;
        k.held = k.wanted || k.touched;
        k.down = k.held && !was;
        k.up = !k.held && was;
        // A tap has now had its frame, so the next frame start releases the key and gives the up
        // edge, unless a touch still holds it.
        if (k.tapped && k.held) {
            k.tapped = false;
            k.wanted = false;
        }
    }
    for (HeldAxis& a : axes_)
        a.value = a.wanted;
    // Has to come after the key loop, because the simulation reads this frame's arrow keys through
    // getKey.
    if (!measured_) simulateTilt();
}

}  // namespace sky
