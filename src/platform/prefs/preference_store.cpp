#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/core/logger.h"
#include "platform/core/paths.h"

namespace sky {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves a damaged store (and its journal files) out of the way; returns the new name.
std::string moveAside(const std::string& path) {
    std::string aside = path + ".corrupt-" + utcStamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        // Cannot rename it: remove it so the game can start on a fresh store.
        fs::remove(path, ec);
        aside = "(removed: " + ec.message() + ")";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

int clampToInt(sqlite3_int64 v) {
    return int(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));
}

}  // namespace

struct PreferenceStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;

    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }

    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // A damaged file opens fine; the damage shows at the first statement, so probe at once.
    bool healthy(std::string& problem) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            problem = error();
            return false;
        }
        bool ok =
            sqlite3_step(check) == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                 ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                 : "") == "ok";
        if (!ok)
            problem = sqlite3_errcode(db) != SQLITE_OK && sqlite3_errcode(db) != SQLITE_ROW
                          ? error()
                          : "the integrity check failed";
        sqlite3_finalize(check);
        return ok;
    }

    bool load(const std::function<void(const char*, Value)>& add, std::string& problem) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) !=
            SQLITE_OK) {
            problem = error();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            if (!key) continue;
            if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
                add(key, clampToInt(sqlite3_column_int64(select, 1)));
            } else if (sqlite3_column_type(select, 1) == SQLITE_TEXT) {
                add(key,
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))));
            }
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) problem = error();
        return rc == SQLITE_DONE;
    }

    static std::unique_ptr<Database> open(const std::string& path,
                                          const std::function<void(const char*, Value)>& add,
                                          std::string& problem) {
        auto d = std::make_unique<Database>();
        if (sqlite3_open_v2(path.c_str(), &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            problem = d->error();
            return nullptr;
        }
        sqlite3_busy_timeout(d->db, 2000);
        if (!d->healthy(problem)) return nullptr;
        if (!d->exec("PRAGMA journal_mode=WAL") || !d->exec("PRAGMA synchronous=FULL") ||
            !d->exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)")) {
            problem = d->error();
            return nullptr;
        }
        if (!d->load(add, problem)) return nullptr;
        if (sqlite3_prepare_v2(d->db,
                               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               -1, &d->upsert, nullptr) != SQLITE_OK) {
            problem = d->error();
            return nullptr;
        }
        return d;
    }

    bool write(std::string_view key, const Value& value) {
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (const int* n = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, *n);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
        bool done = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return done;
    }
};

PreferenceStore::PreferenceStore(const std::string& dataDir)
    : path_((fs::path(dataDir) / kFileName).string()) {
    rebuildSlots(64);
    if (!ensureDir(dataDir)) {
        logError("the preferences are kept in memory for this run: no data folder");
        return;
    }
    auto add = [this](const char* key, Value value) { insert(key, std::move(value)); };
    std::string problem;
    db_ = Database::open(path_, add, problem);
    if (db_) return;
    entries_.clear();
    rebuildSlots(64);
    std::error_code ec;
    if (fs::exists(path_, ec)) {
        std::string aside = moveAside(path_);
        std::string fresh;
        db_ = Database::open(path_, add, fresh);
        logError("the preference store " + path_ + " could not be read (" + problem +
                 "); it was moved aside to " + aside +
                 (db_ ? " and a fresh store is used"
                      : " and a fresh one could not be made either (" + fresh +
                            "): values are kept in memory for this run"));
        return;
    }
    logError("cannot create the preference store " + path_ + " (" + problem +
             "): values are kept in memory for this run");
}

std::uint64_t PreferenceStore::hashOf(std::string_view key) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = key.size() * kMultiplier;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + i, 8);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 29;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, key.data() + i, key.size() - i);
    h = (h ^ tail) * kMultiplier;
    return h ^ (h >> 32);
}

const PreferenceStore::Entry* PreferenceStore::find(std::string_view key) const {
    const std::uint64_t h = hashOf(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask; slots_[i] >= 0; i = (i + 1) & mask) {
        const Entry& e = entries_[slots_[i]];
        if (e.hash == h && e.key == key) return &e;
    }
    return nullptr;
}

void PreferenceStore::insert(std::string_view key, Value value) {
    if (const Entry* e = find(key)) {
        const_cast<Entry*>(e)->value = std::move(value);
        return;
    }
    entries_.push_back({std::string(key), hashOf(key), std::move(value)});
    if (entries_.size() * 2 > slots_.size()) {
        rebuildSlots(slots_.size() * 2);
        return;
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = entries_.back().hash & mask;
    while (slots_[i] >= 0)
        i = (i + 1) & mask;
    slots_[i] = int(entries_.size() - 1);
}

void PreferenceStore::rebuildSlots(std::size_t slotCount) {
    slots_.assign(slotCount, -1);
    const std::size_t mask = slotCount - 1;
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        std::size_t i = entries_[n].hash & mask;
        while (slots_[i] >= 0)
            i = (i + 1) & mask;
        slots_[i] = int(n);
    }
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::persistent() const {
    return db_ != nullptr;
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const Entry* e = find(key);
    const int* n = e ? std::get_if<int>(&e->value) : nullptr;
    return n ? *n : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key,
                                       const std::string& defaultValue) const {
    const Entry* e = find(key);
    const std::string* s = e ? std::get_if<std::string>(&e->value) : nullptr;
    return s ? *s : defaultValue;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void PreferenceStore::setString(std::string_view key, const std::string& value) {
    set(key, value);
}

void PreferenceStore::set(std::string_view key, Value value) {
    const Entry* e = find(key);
    if (e && e->value == value) return;  // already stored
    if (db_ && !db_->write(key, value))
        logError("could not save the preference \"" + std::string(key) + "\": " + db_->error());
    insert(key, std::move(value));
}

void PreferenceStore::forEachSorted(
    const std::function<void(const std::string&, const Value&)>& f) const {
    std::vector<const Entry*> sorted;
    sorted.reserve(entries_.size());
    for (const Entry& e : entries_)
        sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->key < b->key; });
    for (const Entry* e : sorted)
        f(e->key, e->value);
}

}  // namespace sky
