#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The keyboard keys of the desktop controls the player may move: each game key name below (what
// the game asks Input for) is held by one keyboard key, at first the key of the same name. The
// keyboard's other keys (arrows, left shift, escape …) hold their own names as ever.
inline constexpr std::string_view kRebindableKeys[] = {"w",     "s", "a", "d",
                                                       "space", "r", "c", "left ctrl"};

// Which keyboard key holds each rebindable game key, kept in a small JSON file in the data
// folder ({"w": "i", …}; written whole to a temporary file and renamed over the old one).
class KeyBindings {
public:
    enum class Outcome { Bound, Swapped, Refused };

    // The defaults; `load` reads the player's file.
    KeyBindings();
    // A missing file leaves the defaults; a damaged one is set aside as FILE.damaged with one
    // error logged, and the defaults are used.
    void load(std::string path);

    // The keyboard key that holds `action` ("" for a name that is not rebindable).
    const std::string& keyOf(std::string_view action) const;
    // What a keyboard key holds: its action; nothing ("") for a default key whose action has
    // moved elsewhere; otherwise its own name.
    std::string_view actionOf(std::string_view key) const;

    // Gives `action` the keyboard key `key`. A key that holds another action swaps with it (that
    // action takes this one's old key, named in `other`); escape, the F keys and mouse buttons
    // are the game's own and refused, as is an unknown action. Bound and swapped save the file.
    Outcome bind(std::string_view action, std::string_view key, std::string* other = nullptr);
    // Every action back on its key of the same name, saved.
    void resetToDefaults();
    static bool reserved(std::string_view key);

private:
    struct Entry {
        std::string action;
        std::string key;
    };
    Entry* find(std::string_view action);
    bool parse(const std::string& text);
    void save() const;

    std::vector<Entry> entries_;
    std::string path_;
};

}  // namespace sky
