#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace sky {

// The player's saved values: integers and texts by key, in prefs.sqlite3 in the data folder.
// Reads are served from memory; every set is committed (WAL, synchronous=FULL) before it
// returns.
//
// Only a file that is not a database, is damaged, fails its check or holds tables that are not
// ours is moved aside (prefs.sqlite3.corrupt-<time>, never deleted) for a fresh store. A store
// that is merely locked, on a full disk, in a read-only folder or behind a path SQLite cannot
// open is left untouched: the game runs on the values in memory (read from the file where it can
// be read), says once that progress is not being saved, and tries again later in the run, at
// the latest when the store closes. Changes made meanwhile are then replayed on what is stored.
class PreferenceStore {
    struct Database;

public:
    using Value = std::variant<int, std::string>;

    struct Options {
        // How long a write waits for another copy of the game holding the store.
        std::chrono::milliseconds busyTimeout{2000};
        // How long the game waits between attempts to save again.
        std::chrono::milliseconds retryInterval{10000};
    };

    // The values one change reads and writes. While the store is being saved they are the
    // stored values, read and written inside one transaction; otherwise the values in memory.
    class Transaction {
    public:
        int getInt(std::string_view key, int defaultValue = 0);
        std::string getString(std::string_view key, const std::string& defaultValue = "");
        void setInt(std::string_view key, int value) { write(key, value); }
        void setString(std::string_view key, const std::string& value) { write(key, value); }

    private:
        friend class PreferenceStore;
        Transaction(PreferenceStore& store, Database* db) : store_(store), db_(db) {}
        std::optional<Value> read(std::string_view key);
        void write(std::string_view key, Value value);

        PreferenceStore& store_;
        Database* db_;  // nullptr: the values in memory
        bool failed_ = false;
        bool wrote_ = false;  // in memory
        std::string problem_;
        std::vector<std::pair<std::string, Value>> seen_;  // what the cache learns on commit
    };

    explicit PreferenceStore(const std::string& dataDir);
    PreferenceStore(const std::string& dataDir, Options options);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holding a text reads as the default for an integer, and the reverse.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, const std::string& defaultValue = "") const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, const std::string& value);

    // A read-modify-write that another copy of the game on the same data folder cannot undo:
    // `change` reads the stored values and its writes are committed together; its result is
    // returned. While progress is not being saved, a copy of `change` is kept and run again on
    // the stored values once it is, so it must depend on nothing but what it reads and what it
    // holds by value.
    template <class Change>
    std::invoke_result_t<Change&, Transaction&> update(Change change) {
        using Result = std::invoke_result_t<Change&, Transaction&>;
        if constexpr (std::is_void_v<Result>) {
            run(change, change);
        } else {
            Result result{};
            run([&](Transaction& t) { result = change(t); },
                [change](Transaction& t) mutable { change(t); });
            return result;
        }
    }

    // Every key with its value, sorted by key.
    void forEachSorted(const std::function<void(const std::string&, const Value&)>& f) const;

    const std::string& path() const { return path_; }
    // True while changes reach the file.
    bool persistent() const;

private:
    using Change = std::function<void(Transaction&)>;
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
    void replaceAll(std::vector<std::pair<std::string, Value>> rows);
    void set(std::string_view key, Value value);

    enum class Connected { Saving, Unavailable, Damaged };
    Connected connect(std::chrono::milliseconds busyTimeout);
    void retryIfDue();
    void run(const Change& now, Change later);
    bool commit(const Change& change);
    // Logs once, until saving works again, that progress is not being saved and why.
    void notSaving(const std::string& consequence);

    std::string path_;
    Options options_;
    std::vector<Entry> entries_;
    std::vector<int> slots_;  // entry index or -1; the size is a power of two
    std::unique_ptr<Database> db_;
    // While progress is not being saved: the changes made since, oldest first.
    std::vector<Change> unsaved_;
    std::chrono::steady_clock::time_point lastAttempt_;
    std::string problem_;    // why progress is not being saved
    bool reported_ = false;  // the "not being saved" message is out
};

}  // namespace sky
