/*
 * Keeps typed settings in memory and commits changes to a one-table SQLite file. Opening runs in
 * three steps: begin records the path, tryOpen checks the file and loads its rows, and conclude
 * acts on the answer; the middle step may run on another thread, and settle joins it. Accessors
 * first make sure an opening was attempted, then read the pending writes before the loaded
 * entries. Setters and deletions change just the pending map, which flush writes in one
 * transaction and folds into the loaded entries. If no database could be opened, the pending map
 * still serves reads, but flush fails.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/platform/DurableStorage.h"
#include "engine/platform/FileUtils.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <future>
#include <limits>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "KeyValueStore";
constexpr const char* kDefaultFileName = "settings.sqlite";

// Stored in the "type" column; the numbers are part of the file format.
enum class ValueType : int { Bool = 1, Integer = 2, Float = 3, Double = 4, String = 5 };

// The type decides which field counts: integer for Bool and Integer, real for Float and Double,
// text for String.
struct Value {
    ValueType type = ValueType::Integer;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

const char* typeName(ValueType type) {
    switch (type) {
    case ValueType::Bool:
        return "bool";
    case ValueType::Integer:
        return "integer";
    case ValueType::Float:
        return "float";
    case ValueType::Double:
        return "double";
    case ValueType::String:
        return "string";
    }
    // Reached for a number in the file that is no ValueType, since loading casts the column
    // unchecked. Such an entry matches no wanted type and reads as the default.
    return "unknown";
}

// Any failure of stat counts as absent, and a directory counts as present.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Owns one prepared statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A failed prepare leaves a null statement, which valid() reports; callers test it before
        // binding or stepping.
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    // Finalizing a null statement is a harmless no-op. Copying is deleted because two owners would
    // finalize the same statement twice.
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    std::string error() const { return sqlite3_errmsg(db_); }

    // Indexes start at 1. The length is passed, so the text need not end at a NUL, and
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the step.
    bool bindText(int index, const std::string& text) {
        return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Runs SQL whose rows are not needed. The allocated message is freed at once, because callers read
// the reason from sqlite3_errmsg on the connection instead.
bool execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (message != nullptr) sqlite3_free(message);
    return result == SQLITE_OK;
}

// Local time as eight digits, a dash and six digits: 15 characters and the terminator, well within
// the buffer.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Moves a file that is not a usable store (and its journal) out of the way,
// keeping it for inspection. Returns the new name, or "" when it failed.
std::string moveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + timestamp();
    std::string target = base;
    // Two files set aside within the same second would share a name, and rename could replace the
    // earlier one; the second gets "-1", the next "-2".
    for (int suffix = 1; fileExists(target); ++suffix) target = base + "-" + std::to_string(suffix);
    if (std::rename(path.c_str(), target.c_str()) != 0) return "";
    // A journal left beside the old file must not be replayed into the new one.
    for (const char* sidecar : {"-journal", "-wal", "-shm"}) {
        const std::string from = path + sidecar;
        if (fileExists(from)) std::rename(from.c_str(), (target + sidecar).c_str());
    }
    return target;
}

// Why a database could not be used as the store.
struct Problem {
    std::string reason;
    // The file itself is bad (not a database, corrupt, another schema), as
    // opposed to out of reach for now (locked, unreadable, no space).
    bool unusableFile = false;
};

// Must be called before another SQLite call on the same connection, which could replace the code
// and message. The mask reduces an extended code to its primary one: 779 (SQLITE_CORRUPT_INDEX) &
// 0xff is 11, SQLITE_CORRUPT. Busy, I/O and full-disk errors leave unusableFile false, so the file
// is not moved.
Problem sqliteProblem(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    return Problem{sqlite3_errmsg(db), code == SQLITE_NOTADB || code == SQLITE_CORRUPT};
}

Problem badFile(const char* reason) { return Problem{reason, true}; }

// nullopt when the open database is a valid store (creating the table in an
// empty one).
std::optional<Problem> checkStore(sqlite3* db) {
    // Waits up to two seconds for another connection's lock, keeps a rollback journal that is
    // deleted after each commit, and syncs fully so that a commit survives a power loss as far as
    // the disk honours it.
    if (!execute(db, "PRAGMA busy_timeout=2000") || !execute(db, "PRAGMA journal_mode=DELETE") ||
        !execute(db, "PRAGMA synchronous=FULL")) {
        return sqliteProblem(db);
    }
    {
        // On a sound database quick_check returns the single row "ok"; otherwise its rows describe
        // the damage, and the first one is enough to refuse the file. The block finalizes the
        // statement before the tables are listed.
        Statement check(db, "PRAGMA quick_check");
        if (!check.valid() || sqlite3_step(check.get()) != SQLITE_ROW) return sqliteProblem(db);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string(verdict) != "ok") return badFile("integrity check failed");
    }
    std::vector<std::string> tables;
    {
        Statement list(db, "SELECT name FROM sqlite_master WHERE type='table'");
        if (!list.valid()) return sqliteProblem(db);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(list.get())) == SQLITE_ROW) {
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
        }
        // The loop ends on an error as well as at the last row; without this check, a failed
        // listing could pass for an empty database and lead to creating the table.
        if (step != SQLITE_DONE) return sqliteProblem(db);
    }
    // SQLite treats a new or zero-length file as an empty database, so both become stores here.
    // The value column has no declared type, so SQLite keeps each value in the form it was bound:
    // a double 2.0 stays a real.
    if (tables.empty()) {
        if (execute(db,
                    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")) {
            return std::nullopt;
        }
        return sqliteProblem(db);
    }
    // Exactly one table with this name is accepted; a database belonging to something else is
    // refused, not written into.
    if (tables != std::vector<std::string>{"entries"}) return badFile("unexpected tables");
    std::vector<std::string> columns;
    Statement info(db, "PRAGMA table_info(entries)");
    if (!info.valid()) return sqliteProblem(db);
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
    }
    // Order matters too: table_info lists columns as they were declared, with the name in column
    // 1.
    if (columns != std::vector<std::string>{"key", "type", "value"}) return badFile("unexpected columns");
    return std::nullopt;
}

} // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    std::string path;
    // Attempted since the last close(): a store that failed to open is not
    // retried on every access.
    bool openAttempted = false;
    // No flush has failed since the last one that committed everything.
    bool saved = true;
    // Pending writes; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>> pending;
    // Every committed entry, read once when the store opens: reads never
    // touch the file (a start-up asks for a few thousand stage keys).
    std::unordered_map<std::string, Value> stored;

    // The reading of a store opened in the background (tryOpen's answer).
    std::future<std::optional<Problem>> opening;

    // The steps of an opening: where, the reading (tryOpen, which touches
    // nothing but this store's database and entries, from any thread), and
    // what its answer means (a bad file moved aside, log lines).
    void begin(const std::string& target);
    bool conclude(const std::optional<Problem>& problem);
    // Concludes an opening started in the background, once its reading is done.
    void settle();

    // Settling comes first because a background opening has already set openAttempted: returning
    // on that flag alone would let the caller read db and stored while the other thread fills
    // them. After a failed opening this returns with db still null.
    void ensureOpen(KeyValueStore& store) {
        settle();
        if (openAttempted) return;
        store.open(FileUtils::getInstance().getWritablePath() + kDefaultFileName);
    }

    // The loaded entries mirror the open database, so they go with it. Pending writes are
    // untouched; close() deals with those.
    void closeDatabase() {
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
        stored.clear();
    }

    // Opens path and checks that it is a store; nullopt on success.
    std::optional<Problem> tryOpen(const std::string& target) {
        closeDatabase();
        sqlite3* handle = nullptr;
        // NOMUTEX leaves out SQLite's locking on the connection, so two threads must not use it at
        // once. The background thread is done with it before settle() returns.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(target.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
            const Problem problem =
                handle != nullptr ? sqliteProblem(handle) : Problem{"out of memory", false};
            // A failed open can still hand back a connection that has to be closed, and closing
            // null is allowed. The problem is built first because its message belongs to the
            // connection.
            sqlite3_close_v2(handle);
            return problem;
        }
        if (const auto unusable = checkStore(handle)) {
            sqlite3_close_v2(handle);
            return unusable;
        }
        if (!loadEntries(handle)) {
            const Problem problem = sqliteProblem(handle);
            sqlite3_close_v2(handle);
            return problem;
        }
        // Set last, so a non-null db means a store that was checked and fully loaded.
        db = handle;
        return std::nullopt;
    }

    bool loadEntries(sqlite3* handle) {
        stored.clear();
        Statement select(handle, "SELECT key, type, value FROM entries");
        if (!select.valid()) return false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            // A null key cannot be looked up, so the row is skipped.
            if (key == nullptr) continue;
            Value value;
            value.type = static_cast<ValueType>(sqlite3_column_int(row, 1));
            // All three fields are filled whatever the type, with SQLite converting: a stored 5
            // gives integer 5, real 5.0 and text "5". The type chooses which one is used later.
            value.integer = sqlite3_column_int64(row, 2);
            value.real = sqlite3_column_double(row, 2);
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            // The byte count is taken after the text conversion it refers to, and keeps any NUL
            // characters inside the string.
            if (text != nullptr) value.text.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            stored.emplace(std::string(key, static_cast<size_t>(sqlite3_column_bytes(row, 0))),
                           std::move(value));
        }
        if (step == SQLITE_DONE) return true;
        // A read that broke off halfway must not leave a partial set of entries looking like the
        // whole store.
        stored.clear();
        return false;
    }

    std::optional<Value> readStored(const std::string& key) const {
        const auto found = stored.find(key);
        if (found == stored.end()) return std::nullopt;
        return found->second;
    }

    std::optional<Value> lookup(const std::string& key) const {
        const auto found = pending.find(key);
        // A pending entry settles the answer even when it is nullopt: a key deleted but not yet
        // flushed reads as absent, although stored still has its old value.
        if (found != pending.end()) return found->second;
        return readStored(key);
    }

    // The value of key when it is stored with the wanted type.
    std::optional<Value> lookup(const std::string& key, ValueType wanted) const {
        auto value = lookup(key);
        if (!value) return std::nullopt;
        // Types must match exactly, so a key written as Integer 1 and asked for as Bool gives the
        // default.
        if (value->type != wanted) {
            Log::warning(kTag, "\"" + key + "\" holds a " + typeName(value->type) + ", not a " +
                                   typeName(wanted) + "; using the default");
            return std::nullopt;
        }
        return value;
    }

    bool writeOne(const std::string& key, const std::optional<Value>& value) const {
        if (!value) {
            Statement remove(db, "DELETE FROM entries WHERE key = ?1");
            // Deleting a key that has no row still ends in SQLITE_DONE, so it counts as success.
            return remove.valid() && remove.bindText(1, key) && sqlite3_step(remove.get()) == SQLITE_DONE;
        }
        // The key is the primary key, so REPLACE swaps out an existing row, including its type.
        Statement insert(db, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)");
        if (!insert.valid() || !insert.bindText(1, key)) return false;
        sqlite3_bind_int(insert.get(), 2, static_cast<int>(value->type));
        switch (value->type) {
        case ValueType::Bool:
        case ValueType::Integer:
            sqlite3_bind_int64(insert.get(), 3, value->integer);
            break;
        case ValueType::Float:
        case ValueType::Double:
            sqlite3_bind_double(insert.get(), 3, value->real);
            break;
        case ValueType::String:
            insert.bindText(3, value->text);
            break;
        }
        return sqlite3_step(insert.get()) == SQLITE_DONE;
    }

    // "" once every pending write is committed, else why not. The reason is
    // taken before the rollback, whose own message would replace it.
    std::string commitPending() {
        // IMMEDIATE takes the write lock at the start, so another writer is met before any row
        // changes. No transaction has begun if this fails, hence no rollback.
        if (!execute(db, "BEGIN IMMEDIATE")) return sqlite3_errmsg(db);
        for (const auto& [key, value] : pending) {
            if (!writeOne(key, value)) return rollBack();
        }
        if (!execute(db, "COMMIT")) return rollBack();
        // Done after COMMIT so that stored keeps matching the file when a write fails. The values
        // are moved out, leaving pending with emptied strings; flush() clears it straight
        // afterwards.
        for (auto& [key, value] : pending) {
            if (value)
                stored[key] = std::move(*value);
            else
                stored.erase(key);
        }
        return "";
    }

    // Ends a failed transaction; returns the failure's message.
    std::string rollBack() const {
        std::string reason = sqlite3_errmsg(db);
        execute(db, "ROLLBACK");
        return reason;
    }

    // The last write before a flush wins: setting 1 and then 2 commits a single row with 2. It
    // also overrides a pending deletion of the key.
    void set(const std::string& key, Value value) { pending[key] = std::move(value); }
};

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

// close() waits for a background opening, whose task holds a plain pointer to the Impl, before the
// Impl is destroyed, and flushes what is pending.
KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
    close();
    impl_->begin(path);
    // begin() has to come first: it creates the directory the database file goes in and sets the
    // path that conclude() works on.
    return impl_->conclude(impl_->tryOpen(path));
}

void KeyValueStore::openInBackground() {
    impl_->settle();
    // An earlier attempt that failed also counts; trying again takes a close() first.
    if (impl_->openAttempted) return;
    const std::string path = FileUtils::getInstance().getWritablePath() + kDefaultFileName;
    impl_->begin(path);
    // Path lookup, directory creation and begin() have run on the calling thread by now; just
    // tryOpen goes to the other one. The path is copied into the task.
    impl_->opening = startConcurrently([impl = impl_.get(), path] { return impl->tryOpen(path); });
}

void KeyValueStore::Impl::begin(const std::string& target) {
    openAttempted = true;
    path = target;
    const auto slash = target.rfind('/');
    // "/data/s.sqlite" creates "/data"; a bare file name or a file directly under the root has no
    // directory to create.
    if (slash != std::string::npos && slash > 0)
        FileUtils::getInstance().createDirectories(target.substr(0, slash));
}

void KeyValueStore::Impl::settle() {
    // get() blocks until the reading is done and leaves the future invalid, so one opening is
    // concluded once and later calls return at once.
    if (opening.valid()) conclude(opening.get());
}

bool KeyValueStore::Impl::conclude(const std::optional<Problem>& problem) {
    if (!problem) return true;
    if (!problem->unusableFile || !fileExists(path)) {
        // A locked or unreadable store is left alone: moving it aside would lose good data.
        Log::error(kTag, "cannot open " + path + ": " + problem->reason + "; values are kept in memory only");
        return false;
    }
    // The database is closed at this point, since tryOpen sets db only on success and closes its
    // connection on failure.
    const std::string aside = moveAside(path);
    if (aside.empty()) {
        Log::error(kTag, "cannot open " + path + " (" + problem->reason +
                             ") nor move it aside; values are kept in memory only");
        return false;
    }
    Log::error(kTag, path + " is not a usable store (" + problem->reason + "); moved it to " + aside +
                         " and started afresh");
    // The path is free now, so this creates an empty store, on the thread that called conclude().
    // A second failure is logged and not moved aside again.
    const auto retry = tryOpen(path);
    if (!retry) return true;
    Log::error(kTag, "cannot create " + path + ": " + retry->reason + "; values are kept in memory only");
    return false;
}

void KeyValueStore::close() {
    impl_->settle();
    // Pending writes imply an attempted opening, so the flush here does not open a store anew.
    // With no database there is nowhere to write them, and they are reported as lost.
    if (!impl_->pending.empty() && (impl_->db == nullptr || !flush())) {
        Log::error(kTag, "closing " + impl_->path + " lost " + std::to_string(impl_->pending.size()) +
                             " unsaved values");
    }
    impl_->pending.clear();
    impl_->closeDatabase();
    impl_->path.clear();
    // Lets the next access open the default file, whatever path was open before.
    impl_->openAttempted = false;
    impl_->saved = true; // a store opened next starts with nothing unsaved
}

std::string KeyValueStore::getPath() const {
    impl_->settle();
    return impl_->path;
}

// With nothing pending it succeeds without touching the file, even when no store could be opened.
bool KeyValueStore::flush() {
    impl_->ensureOpen(*this);
    if (impl_->pending.empty()) return true;
    // Cleared before the attempt, so each failing return below leaves it false.
    impl_->saved = false;
    if (impl_->db == nullptr) {
        Log::error(kTag, "cannot flush: no store is open");
        return false;
    }
    const std::string failure = impl_->commitPending();
    if (!failure.empty()) {
        Log::error(kTag, "cannot flush " + impl_->path + ": " + failure);
        return false;
    }
    // Reached after a commit only; on failure the pending writes stay for the next flush.
    impl_->pending.clear();
    impl_->saved = true;
    DurableStorage::persist();
    return true;
}

// Tells how the last flush with something to write went: a value set since then but not flushed
// does not make it false.
bool KeyValueStore::isSaved() const {
    impl_->settle();
    return impl_->saved;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    impl_->ensureOpen(*this);
    const auto value = impl_->lookup(key, ValueType::Bool);
    return value ? value->integer != 0 : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    impl_->ensureOpen(*this);
    const auto value = impl_->lookup(key, ValueType::Integer);
    if (!value) return defaultValue;
    // Integers are kept as 64 bits and setIntegerForKey takes an int, so this concerns values
    // already in the file: 3000000000 is above 2147483647 and gives the default instead of a
    // truncated number.
    if (value->integer < std::numeric_limits<int>::min() ||
        value->integer > std::numeric_limits<int>::max()) {
        Log::warning(kTag, "\"" + key + "\" is out of range; using the default");
        return defaultValue;
    }
    return static_cast<int>(value->integer);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    impl_->ensureOpen(*this);
    const auto value = impl_->lookup(key, ValueType::Float);
    // The float was widened to double when set, which is exact, so narrowing it gives back the
    // same number.
    return value ? static_cast<float>(value->real) : defaultValue;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    impl_->ensureOpen(*this);
    const auto value = impl_->lookup(key, ValueType::Double);
    return value ? value->real : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    impl_->ensureOpen(*this);
    const auto value = impl_->lookup(key, ValueType::String);
    return value ? value->text : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    impl_->ensureOpen(*this);
    impl_->set(key, Value{ValueType::Bool, value ? 1 : 0, 0.0, {}});
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    impl_->ensureOpen(*this);
    impl_->set(key, Value{ValueType::Integer, value, 0.0, {}});
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    impl_->ensureOpen(*this);
    impl_->set(key, Value{ValueType::Float, 0, static_cast<double>(value), {}});
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    impl_->ensureOpen(*this);
    impl_->set(key, Value{ValueType::Double, 0, value, {}});
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    impl_->ensureOpen(*this);
    impl_->set(key, Value{ValueType::String, 0, 0.0, value});
}

// True for a value of any type, so a key can exist and still give a typed getter's default.
bool KeyValueStore::hasKey(const std::string& key) {
    impl_->ensureOpen(*this);
    return impl_->lookup(key).has_value();
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    impl_->ensureOpen(*this);
    // Marks the key instead of erasing its pending entry: erasing would bring the committed value
    // back into view, and flush would have no deletion to write.
    impl_->pending[key] = std::nullopt;
}

} // namespace engine
