/*
 * Keeps a one-to-one table from rebindable actions to keyboard keys and mirrors it to a JSON file.
 * entries_ holds one entry per name in kRebindableKeys, and no two entries share a key: parse
 * rejects a file that breaks this, and bind swaps keys rather than doubling one. Until load sets
 * path_, save does nothing, so the constructor can fill in the defaults without touching the disk.
 * Lookups pass the caller's name through Input::canonical, so the stored names must already be in
 * that form to match.
 */
#include "platform/input/key_bindings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/logger.h"
#include "platform/input/input.h"

namespace sky {

namespace fs = std::filesystem;

KeyBindings::KeyBindings() {
    resetToDefaults();
}

void KeyBindings::resetToDefaults() {
    entries_.clear();
    for (std::string_view action : kRebindableKeys)
        entries_.push_back({std::string(action), std::string(action)});
    save();
}

// The pointer goes into entries_, so it holds only until the vector is refilled.
KeyBindings::Entry* KeyBindings::find(std::string_view action) {
    for (Entry& e : entries_)
        if (e.action == Input::canonical(action)) return &e;
    return nullptr;
}

const std::string& KeyBindings::keyOf(std::string_view action) const {
    static const std::string none;
    for (const Entry& e : entries_)
        if (e.action == Input::canonical(action)) return e.key;
    return none;
}

// With action "w" moved to key "i", "i" gives "w", "w" gives "" and "up" gives "up". The result
// views either an entry or the caller's own text, so it must not outlive them.
std::string_view KeyBindings::actionOf(std::string_view key) const {
    const std::string name = Input::canonical(key);
    for (const Entry& e : entries_)
        if (e.key == name) return e.action;
    for (const Entry& e : entries_)
        if (e.action == name) return {};
    return key;
}

bool KeyBindings::reserved(std::string_view key) {
    const std::string name = Input::canonical(key);
    if (name.empty() || name == "escape" || name.starts_with("mouse ")) return true;
    // "f1" and "f12" match; plain "f" is too short and can still be bound.
    return name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]));
}

KeyBindings::Outcome KeyBindings::bind(std::string_view action, std::string_view key,
                                       std::string* other) {
    Entry* target = find(action);
    if (!target || reserved(key)) return Outcome::Refused;
    const std::string name = Input::canonical(key);
    Outcome outcome = Outcome::Bound;
    // From the defaults, bind("w", "s") gives action "s" the key "w", then action "w" the key "s".
    // target->key is overwritten only after the loop, because the swap hands out its old value.
    for (Entry& e : entries_) {
        if (&e == target || e.key != name) continue;
        e.key = target->key;
        if (other) *other = e.action;
        outcome = Outcome::Swapped;
    }
    target->key = name;
    save();
    return outcome;
}

// Every rebindable action once, each on a different key that is not the game's own.
bool KeyBindings::parse(const std::string& text) {
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    std::vector<Entry> read;
    for (std::string_view action : kRebindableKeys) {
        const auto it = json.find(std::string(action));
        if (it == json.end() || !it->is_string() || reserved(it->get<std::string>())) return false;
        const std::string key = Input::canonical(it->get<std::string>());
        for (const Entry& e : read)
            if (e.key == key) return false;
        read.push_back({std::string(action), key});
    }
    // Each action was found above, so a different count means the file also holds names that are
    // not actions.
    if (json.size() != read.size()) return false;
    entries_ = std::move(read);
    return true;
}

void KeyBindings::load(std::string path) {
    path_ = std::move(path);
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    // A few dozen bytes when it is the game's own; anything far bigger is not.
    constexpr std::uintmax_t kLargest = 64 * 1024;
    const std::uintmax_t size = fs::file_size(path_, ec);
    if (!ec && size <= kLargest) {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in && parse(text.str())) return;
    }
    // Reached when the size cannot be read, the file is too large or parse rejects it; entries_ is
    // still as it was before the call.
    fs::rename(path_, path_ + ".damaged", ec);
    logError("the key bindings in " + path_ + " are damaged" +
             (ec ? std::string() : " (kept as " + path_ + ".damaged)") +
             ": the default keys are used");
}

// A crash while writing leaves the old file or the new one, never half of either.
void KeyBindings::save() const {
    if (path_.empty()) return;
    nlohmann::json json = nlohmann::json::object();
    for (const Entry& e : entries_)
        json[e.action] = e.key;
    const std::string temp = path_ + ".tmp";
    {
        // The block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        if (!out.flush()) {
            logError("the key bindings could not be written to " + temp);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, path_, ec);
    if (ec) logError("the key bindings could not be saved as " + path_ + ": " + ec.message());
}

}  // namespace sky
