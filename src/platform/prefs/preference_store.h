#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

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
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Database;

    void set(std::string_view key, Value value);

    std::string path_;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    std::unique_ptr<Database> db_;
};

}  // namespace sky
