/*
 * Keeps preferences in an SQLite file, with a copy in memory that the getters read. While the file
 * is usable, commit() runs each change as a database transaction and updates memory only after it
 * went through. While it is not, changes work on memory alone, and a replayable form of those that
 * wrote something waits in unsaved_. connect() replays that queue on the stored values and then
 * reloads memory from the file; it runs at construction, on later changes once the retry interval
 * has passed, and at destruction if changes are still waiting. Whether db_ is set tells the two
 * modes apart.
 */
#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/core/logger.h"
#include "platform/net/data_folder_sync.h"

namespace sky {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// A retry during play must not stall a frame for long behind another copy's lock.
constexpr std::chrono::milliseconds kRetryBusyTimeout{50};

using Rows = std::vector<std::pair<std::string, PreferenceStore::Value>>;

// Only these say that the file itself is bad. Every other failure (locked, full, read-only,
// cannot be opened) leaves a healthy store that merely cannot be used at the moment.
bool isDamage(int code) {
    // The low byte is the primary result code. Extended codes are switched on for the connections
    // here and carry detail in the higher bits, which would defeat the comparison.
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Links are not followed, so a dangling link still counts as taken. So does a name whose lookup
// fails for a reason other than its absence.
bool nameTaken(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

// Moves a damaged store out of the way together with its journal files, and deletes nothing.
// Returns the new name; when any of the files cannot move, everything stays where it was (a
// journal left behind would be read into a fresh store) and `why` says what failed.
std::optional<std::string> moveAside(const std::string& path, std::string& why) {
    const std::string stamp = path + ".corrupt-" + utcStamp();
    std::string aside = stamp;
    // All three names have to be free, because a rename replaces an existing file without asking.
    // The second choice ends in -1, the next in -2.
    for (int n = 1; nameTaken(aside) || nameTaken(aside + "-wal") || nameTaken(aside + "-shm");
         ++n) {
        if (n > 100) {
            why = "no free name beside it";
            return std::nullopt;
        }
        aside = stamp + "-" + std::to_string(n);
    }
    std::vector<std::pair<std::string, std::string>> moved;
    auto move = [&](const std::string& from, const std::string& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            why = ec.message();
            // Undone newest first. `why` already holds the first error, so `ec` can be reused.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                fs::rename(it->second, it->first, ec);
            return false;
        }
        moved.emplace_back(from, to);
        return true;
    };
    // The journals go first and the store last, so a stop halfway does not leave a journal beside
    // a vacant name where a fresh store would be made.
    for (const char* suffix : {"-wal", "-shm"})
        if (isRegularFile(path + suffix) && !move(path + suffix, aside + suffix))
            return std::nullopt;
    if (!move(path, aside)) return std::nullopt;
    return aside;
}

// SQLite integers have 64 bits: 5000000000 becomes 2147483647 here instead of wrapping round.
int clampToInt(sqlite3_int64 v) {
    return int(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));
}

std::optional<PreferenceStore::Value> columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return clampToInt(sqlite3_column_int64(statement, column));
        case SQLITE_TEXT: {
            // The text is fetched before its length, so that the byte count is that of the UTF-8
            // form. Passing the count keeps a text with zero bytes in it whole.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(text ? text : "",
                               std::size_t(sqlite3_column_bytes(statement, column)));
        }
        default:
            // Nulls, reals and blobs are not preference values; load() skips such rows.
            return std::nullopt;
    }
}

// An SQLite URI names the file with '%', '?' and '#' escaped.
std::string fileUri(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, so that bytes from 0x80 up give valid indexes into kHex. A space, 0x20, becomes
    // %20.
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

struct Connection {
    sqlite3* db = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(db); }

    // A failed open normally still leaves a handle that carries the error and has to be closed. It
    // is null only when SQLite could not allocate one.
    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
    int code() const { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }
    bool exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool open(const std::string& name, int flags, std::chrono::milliseconds busyTimeout) {
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) return false;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, int(busyTimeout.count()));
        // A foreign file could carry triggers or views; never let its schema act.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        return true;
    }

    // Every row of the table; false when it cannot be read.
    bool load(Rows& rows) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) !=
            SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::optional<PreferenceStore::Value> value = columnValue(select, 1);
            if (key && value)
                rows.emplace_back(std::string(key, std::size_t(sqlite3_column_bytes(select, 0))),
                                  std::move(*value));
        }
        sqlite3_finalize(select);
        // An error partway ends the loop too, with `rows` half filled, so only SQLITE_DONE counts
        // as a full read.
        return rc == SQLITE_DONE;
    }

    // The first column of the first row of `sql`, or nothing (with the error in `code()`).
    std::optional<std::string> scalar(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
        std::optional<std::string> result;
        int rc = sqlite3_step(statement);
        // A null column or no row at all becomes an empty text, which leaves an empty optional to
        // mean failure and nothing else.
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text ? text : "";
        } else if (rc == SQLITE_DONE) {
            result = "";
        }
        sqlite3_finalize(statement);
        return result;
    }
};

// Reads the values of a store that cannot be written, changing nothing: read-only, and failing
// that (its journal files cannot be made, or another copy holds it locked) as an immutable file.
std::optional<Rows> readWithoutWriting(const std::string& path) {
    // The first try respects locks but does not wait for them. SQLite takes no locks at all on an
    // immutable file, which is why the second try can get past one. Each try fills its own `rows`,
    // so a partial first read does not mix into the second.
    for (bool immutable : {false, true}) {
        Connection c;
        Rows rows;
        const std::string name = immutable ? fileUri(path) + "?immutable=1" : path;
        if (c.open(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, std::chrono::milliseconds(0)) &&
            c.load(rows))
            return rows;
    }
    return std::nullopt;
}

}  // namespace

// A connection for writing, with its two statements prepared once and reset after each use.
struct PreferenceStore::Database : Connection {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* selectOne = nullptr;
    bool damaged = false;  // set when opening failed because the file is bad

    // Runs before the Connection destructor, as it must: sqlite3_close() refuses to close a
    // connection that still has unfinalized statements.
    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(selectOne);
    }

    // Closing would otherwise checkpoint the journal into the file and delete it.
    void leaveAsItIs() { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

    // Records why opening failed and whether the file itself is to blame. It returns false so that
    // a check can end with it.
    bool fail(std::string& problem) {
        problem = error();
        damaged = isDamage(code());
        return false;
    }

    // A damaged file opens fine; the damage shows at the first statement, so check at once.
    bool sound(std::string& problem) {
        // A good file answers with the single row "ok"; otherwise the first row holds findings,
        // cut to 200 bytes for the message.
        std::optional<std::string> check = scalar("PRAGMA quick_check");
        if (!check) return fail(problem);
        if (*check != "ok") {
            problem = "its check failed: " + check->substr(0, 200);
            damaged = true;
            return false;
        }
        return true;
    }

    // Ours: nothing but the table prefs (key, value) and its key index, or nothing yet.
    bool ours(std::string& problem) {
        // The index named here is the one SQLite makes by itself for the text primary key of
        // prefs.
        std::optional<std::string> foreign = scalar(
            "SELECT count(*) FROM sqlite_schema WHERE NOT ((type = 'table' AND name = 'prefs') OR "
            "(type = 'index' AND name = 'sqlite_autoindex_prefs_1'))");
        // Before the table exists there are no columns and group_concat gives null, which ifnull
        // turns into an empty text. So a new file passes with a count of 0 and no columns.
        std::optional<std::string> columns =
            scalar("SELECT ifnull(group_concat(name), '') FROM pragma_table_info('prefs')");
        if (!foreign || !columns) return fail(problem);
        if (*foreign != "0" || (!columns->empty() && *columns != "key,value")) {
            problem = "it holds tables that are not the game's";
            // Marked as damaged so that connect() moves the foreign file aside whole instead of
            // writing into it.
            damaged = true;
            return false;
        }
        return true;
    }

    // The table has to exist before the statements are prepared, since SQLite compiles them
    // against the schema. The value column has no declared type, so integers and texts keep the
    // type they were stored with. With WAL, synchronous=FULL syncs the journal at each commit, so
    // a committed change outlasts a power cut.
    bool prepare(std::string& problem) {
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") ||
            !exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)") ||
            sqlite3_prepare_v2(db,
                               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               -1, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &selectOne,
                               nullptr) != SQLITE_OK)
            return fail(problem);
        return true;
    }

    static std::unique_ptr<Database> openForWriting(const std::string& path,
                                                    std::chrono::milliseconds busyTimeout,
                                                    std::string& problem, bool& damaged) {
        auto d = std::make_unique<Database>();
        // The order matters: nothing is created or switched to WAL until the file has proved sound
        // and ours.
        bool ok = d->open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeout)
                      ? d->sound(problem) && d->ours(problem) && d->prepare(problem)
                      : d->fail(problem);
        damaged = d->damaged;
        if (!ok) d->leaveAsItIs();
        return ok ? std::move(d) : nullptr;
    }

    std::optional<Value> read(std::string_view key, bool& failed) {
        sqlite3_bind_text(selectOne, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(selectOne);
        std::optional<Value> value = rc == SQLITE_ROW ? columnValue(selectOne, 0) : std::nullopt;
        // A key that is not there ends in SQLITE_DONE, which is an answer and not a failure.
        failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        // Until it is reset, the statement cannot be bound again, and a row left pending would
        // keep its read open.
        sqlite3_reset(selectOne);
        sqlite3_clear_bindings(selectOne);
        return value;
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

// With a database this reads the stored value, which another copy may have changed since memory
// was filled, and notes it in seen_ so that commit() brings memory up to date. Without one, or
// once something has failed, it answers from memory.
std::optional<PreferenceStore::Value> PreferenceStore::Transaction::read(std::string_view key) {
    if (db_ && !failed_) {
        std::optional<Value> value = db_->read(key, failed_);
        if (failed_) {
            problem_ = db_->error();
        } else {
            if (value) seen_.emplace_back(std::string(key), *value);
            return value;
        }
    }
    const Entry* e = store_.find(key);
    return e ? std::optional<Value>(e->value) : std::nullopt;
}

void PreferenceStore::Transaction::write(std::string_view key, Value value) {
    if (!db_) {
        store_.insert(key, std::move(value));
        // Tells run() that there is something to replay later.
        wrote_ = true;
    } else if (!failed_) {
        failed_ = !db_->write(key, value);
        if (failed_) problem_ = db_->error();
        // Noted after any earlier read of the same key, so that the written value wins when
        // commit() copies the list in order.
        seen_.emplace_back(std::string(key), std::move(value));
    }
}

int PreferenceStore::Transaction::getInt(std::string_view key, int defaultValue) {
    std::optional<Value> value = read(key);
    // A value of the other type counts as absent and gives the default.
    const int* n = value ? std::get_if<int>(&*value) : nullptr;
    return n ? *n : defaultValue;
}

std::string PreferenceStore::Transaction::getString(std::string_view key,
                                                    const std::string& defaultValue) {
    std::optional<Value> value = read(key);
    const std::string* s = value ? std::get_if<std::string>(&*value) : nullptr;
    return s ? *s : defaultValue;
}

PreferenceStore::PreferenceStore(const std::string& dataDir)
    : PreferenceStore(dataDir, Options{}) {}

PreferenceStore::PreferenceStore(const std::string& dataDir, Options options) : options_(options) {
    // Absolute, so that the files moved aside stay beside the store whatever the working folder.
    std::error_code ec;
    fs::path dir = fs::absolute(dataDir, ec);
    path_ = ((ec ? fs::path(dataDir) : dir) / kFileName).lexically_normal().string();
    // find() and insert() need a slot table that is not empty, so it is set up before anything can
    // load values.
    rebuildSlots(64);
    switch (connect(options_.busyTimeout)) {
        case Connected::Saving:
            return;
        case Connected::Damaged:
            notSaving("the game starts on defaults");
            return;
        case Connected::Unavailable:
            // The values read here are only for playing on. Changes made meanwhile are queued, and
            // connect() later replays them on whatever the file then holds.
            std::optional<Rows> rows = readWithoutWriting(path_);
            if (rows) replaceAll(std::move(*rows));
            notSaving(rows ? "the game runs on the values read from it"
                           : "the game starts on defaults (its values cannot be read either)");
    }
}

PreferenceStore::~PreferenceStore() {
    // The last chance for changes that are still queued; after this they are gone.
    if (!db_ && !unsaved_.empty()) connect(options_.busyTimeout);
}

// Opens the store for writing and brings the values in memory up to date with it: the stored
// values, with every change made while they could not be saved replayed on them.
PreferenceStore::Connected PreferenceStore::connect(std::chrono::milliseconds busyTimeout) {
    // Noted even when the attempt fails, since retryIfDue() counts the interval from here.
    lastAttempt_ = std::chrono::steady_clock::now();
    const fs::path dir = fs::path(path_).parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        problem_ = "the data folder " + dir.string() + " cannot be made (" + ec.message() + ")";
        return Connected::Unavailable;
    }
    std::string error;
    bool damaged = false;
    std::unique_ptr<Database> d = Database::openForWriting(path_, busyTimeout, error, damaged);
    if (damaged) {
        // Put together now because the second opening below may overwrite `error`.
        const std::string unread =
            "the preference store " + path_ + " could not be read (" + error + ")";
        std::string why;
        std::optional<std::string> aside = moveAside(path_, why);
        if (!aside) {
            problem_ =
                unread + " and could not be moved aside (" + why + "), so it is left as it is";
            return Connected::Damaged;
        }
        d = Database::openForWriting(path_, busyTimeout, error, damaged);
        logError(unread + "; it was moved aside to " + *aside +
                 (d ? " and a fresh store is used" : ""));
    }
    if (!d) {
        problem_ =
            "the preference store " + path_ + " cannot be opened for writing (" + error + ")";
        return Connected::Unavailable;
    }

    Rows rows;
    Transaction replay(*this, d.get());
    // IMMEDIATE takes the write lock at the start, so no other copy can change a value between a
    // replayed change reading it and writing it.
    bool ok = d->exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; ok && i < unsaved_.size(); ++i) {
        // Whole changes are replayed, not their results: one that adds 3 to a number ends at 8 if
        // the file now holds 5, whatever memory showed.
        unsaved_[i](replay);
        ok = !replay.failed_;
    }
    // The rows are read back before the commit, while the lock is still held, so another copy
    // cannot write between the replay and the values memory takes over.
    ok = ok && d->load(rows) && d->exec("COMMIT");
    if (!ok) {
        // The message is built before ROLLBACK, which would replace the connection's last error.
        // If BEGIN was what failed, the ROLLBACK fails as well and its result is ignored.
        problem_ = "the preference store " + path_ + " cannot be written (" +
                   (replay.failed_ ? replay.problem_ : d->error()) + ")";
        d->exec("ROLLBACK");
        d->leaveAsItIs();
        return Connected::Unavailable;
    }
    dataFolderChanged();
    // Memory and the queue change only after the commit, so a failed attempt keeps both the values
    // in play and the changes waiting to be saved.
    db_ = std::move(d);
    unsaved_.clear();
    replaceAll(std::move(rows));
    // Logged only if the loss was reported before, so an ordinary first opening stays silent.
    if (reported_) logInfo("progress is being saved again to " + path_);
    reported_ = false;
    return Connected::Saving;
}

// Expects problem_ to be set already. Dropping db_ is what sends later changes to memory and makes
// retryIfDue() try again.
void PreferenceStore::notSaving(const std::string& consequence) {
    if (db_) db_->leaveAsItIs();
    db_.reset();
    if (reported_) return;
    reported_ = true;
    logError("progress is not being saved: " + problem_ + "; " + consequence +
             " and tries to save again later");
}

void PreferenceStore::retryIfDue() {
    if (db_ || std::chrono::steady_clock::now() - lastAttempt_ < options_.retryInterval) return;
    // The shorter of the two waits: a busy timeout of 5 seconds becomes 50 ms here, while one of
    // 10 ms stays.
    connect(std::min(options_.busyTimeout, kRetryBusyTimeout));
}

// `now` can run twice, in commit() and then again on memory if that failed, so any result it hands
// to its caller has to be set afresh on each run. `later` may be called long after this returns
// and must own everything it uses.
void PreferenceStore::run(const Change& now, Change later) {
    // Comes first, so that if the store opens again this very change is already saved to it.
    retryIfDue();
    if (db_ && commit(now)) return;
    Transaction inMemory(*this, nullptr);
    now(inMemory);
    // A change that wrote nothing (a purchase refused) has nothing to replay.
    if (inMemory.wrote_) unsaved_.push_back(std::move(later));
}

bool PreferenceStore::commit(const Change& change) {
    Transaction t(*this, db_.get());
    if (db_->exec("BEGIN IMMEDIATE")) {
        change(t);
        if (!t.failed_ && db_->exec("COMMIT")) {
            dataFolderChanged();
            // Memory is touched only once COMMIT has succeeded. After a failure it still holds the
            // old values, and run() applies the change to them once.
            for (auto& [key, value] : t.seen_)
                insert(key, std::move(value));
            return true;
        }
    }
    // As in connect(), the error is read before ROLLBACK can replace it.
    problem_ = "the preference store " + path_ + " cannot be written (" +
               (t.failed_ ? t.problem_ : db_->error()) + ")";
    db_->exec("ROLLBACK");
    notSaving("the game goes on with the values in memory");
    return false;
}

std::uint64_t PreferenceStore::hashOf(std::string_view key) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    // Starting from the length separates keys that differ only in zero bytes at the end, since the
    // tail below is padded with zeros.
    std::uint64_t h = key.size() * kMultiplier;
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + i, 8);
        h = (h ^ word) * kMultiplier;
        h ^= h >> 29;
    }
    std::uint64_t tail = 0;
    // Copies the 0 to 7 bytes that are left: a key of 10 bytes goes through the loop once and
    // leaves 2.
    std::memcpy(&tail, key.data() + i, key.size() - i);
    h = (h ^ tail) * kMultiplier;
    // Slots are picked by the low bits, while multiplication carries differences upwards, so the
    // high half is folded down.
    return h ^ (h >> 32);
}

// Starts at the slot the hash picks and walks on, wrapping round, until it meets the key or an
// empty slot (-1). The walk ends because insert() keeps at least half the slots empty. No entry is
// removed singly, so a gap does mean the key is absent. The pointer is good only until entries_
// next changes.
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
        // Key and hash stay the same, so the entry's slot is still right.
        const_cast<Entry*>(e)->value = std::move(value);
        return;
    }
    entries_.push_back({std::string(key), hashOf(key), std::move(value)});
    // With 64 slots the 33rd entry makes 66 > 64, and the table grows to 128. rebuildSlots()
    // places the new entry along with the others, hence the return.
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

// slotCount has to be a power of two, or the mask would miss some slots, and larger than the
// number of entries, or the search for a gap would not end.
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

void PreferenceStore::replaceAll(std::vector<std::pair<std::string, Value>> rows) {
    // Cleared first, so that rebuildSlots() does not enter the old values again. Keys that are not
    // in `rows` are gone afterwards.
    entries_.clear();
    rebuildSlots(64);
    for (auto& [key, value] : rows)
        insert(key, std::move(value));
}

bool PreferenceStore::persistent() const {
    return db_ != nullptr;
}

// Looks only in memory, so a value written by another copy shows up after a transaction here has
// read it or connect() has reloaded.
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
    // Equality covers the type as well, so replacing the integer 1 with the text "1" is still
    // written.
    if (e && e->value == value) return;  // already stored
    // The first form runs before run() returns and can refer to the arguments. The second may be
    // queued, so it holds its own copies; `key` is only a view.
    run([&](Transaction& t) { t.write(key, value); },
        [key = std::string(key), value](Transaction& t) { t.write(key, value); });
}

void PreferenceStore::forEachSorted(
    const std::function<void(const std::string&, const Value&)>& f) const {
    std::vector<const Entry*> sorted;
    sorted.reserve(entries_.size());
    for (const Entry& e : entries_)
        sorted.push_back(&e);
    // Sorts pointers, because moving the entries themselves would leave slots_ with wrong indexes.
    // `f` must not change the store, which could invalidate these pointers.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->key < b->key; });
    for (const Entry* e : sorted)
        f(e->key, e->value);
}

}  // namespace sky
