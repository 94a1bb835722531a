#include "store/database.hpp"

#include "store/database_error.hpp"

#include <sqlite3.h>

namespace cloverhub::store {

namespace {

// How long opening waits for another process's lock (say, a second service
// started on the same data folder) before failing.
constexpr int busy_timeout_ms = 5000;

// The file belongs to this one process, which holds its lock from the first
// access to the end (exclusive locking): without it every statement's implicit
// transaction took and dropped shared-memory locks, two system calls each, and a
// page of chat history runs dozens of statements. A second process on the same
// folder is refused instead.
//
// A commit is written to the log at once and not synced (synchronous=NORMAL):
// the operating system keeps it whatever happens to this process, kill -9
// included, so every acknowledged write survives a crash of the service; only a
// crash of the machine itself (power cut, kernel panic) may lose the last
// commits, never the database's consistency. Syncing every commit made each
// write wait for the disk on the one thread that serves every request. Syncs
// now happen only at checkpoints, when the log is copied into the database.
constexpr std::string_view connection_settings = R"(
    PRAGMA locking_mode = EXCLUSIVE;
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = NORMAL;
    PRAGMA foreign_keys = ON;
)";

// Without write access SQLite still opens the file, for reading only, and every write would
// then fail; the service refuses to start instead.
std::string read_only_refusal(const std::filesystem::path& file)
{
    return "the database " + file.string() +
           " is read-only: make it and its folder writable for the user the service runs as, or start "
           "with another --data-dir";
}

}  // namespace

std::expected<database, std::string> database::open(const std::filesystem::path& file)
{
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
        sqlite3_close(handle);
        return std::unexpected{"cannot open database " + file.string() + ": " + message};
    }
    database db{handle};
    if (sqlite3_db_readonly(handle, "main") == 1) {
        return std::unexpected{read_only_refusal(file)};
    }
    sqlite3_busy_timeout(handle, busy_timeout_ms);
    try {
        db.exec(connection_settings);
    } catch (const database_error& error) {
        // A folder without write access shows here: the write-ahead log cannot be made.
        if (sqlite3_errcode(handle) == SQLITE_READONLY) {
            return std::unexpected{read_only_refusal(file)};
        }
        return std::unexpected{"cannot prepare database " + file.string() + ": " + error.what()};
    }
    return db;
}

database::database(sqlite3* handle) : handle_(handle)
{
}

database::~database()
{
    for (auto& [sql, cached] : cache_) {
        sqlite3_finalize(cached.handle);
    }
    if (handle_ != nullptr) {
        sqlite3_close(handle_);
    }
}

database::database(database&& other) noexcept : handle_(other.handle_), cache_(std::move(other.cache_))
{
    other.handle_ = nullptr;
    other.cache_.clear();
}

void database::exec(std::string_view sql)
{
    char* error = nullptr;
    const std::string text{sql};
    if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw database_error{"sqlite exec failed: " + message};
    }
}

statement database::prepare(const std::string& sql)
{
    const auto cached = cache_.find(sql);
    if (cached != cache_.end() && !cached->second.in_use) {
        cached->second.in_use = true;
        return statement{handle_, cached->second.handle, &cached->second.in_use};
    }
    sqlite3_stmt* handle = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &handle, nullptr) != SQLITE_OK) {
        throw database_error{"sqlite prepare failed: " + std::string{sqlite3_errmsg(handle_)}};
    }
    if (cached != cache_.end()) {
        // The cached copy is in use further up the stack (e.g. an outer loop
        // over its rows), so this use gets a private statement.
        return statement{handle_, handle, nullptr};
    }
    auto& entry = cache_.emplace(sql, cached_statement{handle, true}).first->second;
    return statement{handle_, handle, &entry.in_use};
}

int database::user_version()
{
    auto query = prepare("PRAGMA user_version");
    query.step();
    return static_cast<int>(query.integer(0));
}

int database::changes() const
{
    return sqlite3_changes(handle_);
}

// Savepoints rather than BEGIN, so that a store operation with its own
// transaction can run inside a larger one; the outermost acts as BEGIN.
transaction::transaction(database& db) : db_(db)
{
    db_.exec("SAVEPOINT work");
}

transaction::~transaction()
{
    if (!done_) {
        try {
            db_.exec("ROLLBACK TO work; RELEASE work");
        } catch (const database_error&) {
            // SQLite may already have rolled back after the failure that brought
            // us here; there is nothing more to undo.
        }
    }
}

void transaction::commit()
{
    db_.exec("RELEASE work");
    done_ = true;
}

}  // namespace cloverhub::store
