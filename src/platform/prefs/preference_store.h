#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

// The player's saved values: integers and texts by key, in prefs.sqlite3 in the data folder.
// Reads are served from memory; every set is committed (WAL, synchronous=FULL) before it
// returns. A store file that cannot be read is moved aside as prefs.sqlite3.corrupt-<time>, the
// error is logged once, and a fresh store is used. When even a fresh file cannot be written the
// values live in memory for the run and the failure is logged.
class PreferenceStore {
public:
    using Value = std::variant<int, std::string>;

    explicit PreferenceStore(const std::string& dataDir);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holding a text reads as the default for an integer, and the reverse.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, const std::string& defaultValue = "") const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, const std::string& value);

    // Every key with its value, sorted by key.
    void forEachSorted(const std::function<void(const std::string&, const Value&)>& f) const;

    const std::string& path() const { return path_; }
    bool persistent() const;

private:
    struct Database;
    struct Entry {
        std::string key;
        std::uint64_t hash;
        Value value;
    };

    // Reads happen thousands of times a frame: a flat open-addressed table over the entries,
    // hashed eight bytes at a time.
    static std::uint64_t hashOf(std::string_view key);
    const Entry* find(std::string_view key) const;
    void insert(std::string_view key, Value value);
    void rebuildSlots(std::size_t slotCount);
    void set(std::string_view key, Value value);

    std::string path_;
    std::vector<Entry> entries_;
    std::vector<int> slots_;  // entry index or -1; the size is a power of two
    std::unique_ptr<Database> db_;
};

}  // namespace sky
