#pragma once

#include "store/statement.hpp"

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace cloverhub::store {

/// One open SQLite database, held by this process alone: write-ahead logging, foreign keys on,
/// commits that survive a crash of the process (see connection_settings in database.cpp).
///
/// Used from one thread only. Prepared statements are cached by their SQL text.
class database {
public:
    /// Opens or creates the database file and applies the connection settings.
    [[nodiscard]] static std::expected<database, std::string> open(const std::filesystem::path& file);

    ~database();
    database(database&& other) noexcept;
    database& operator=(database&&) = delete;
    database(const database&) = delete;
    database& operator=(const database&) = delete;

    /// Runs one or more statements that take no parameters, such as schema changes.
    void exec(std::string_view sql);

    /// Returns a prepared statement for the SQL text; throws database_error if it does not compile.
    [[nodiscard]] statement prepare(const std::string& sql);

    /// Returns the schema version stored in the file.
    [[nodiscard]] int user_version();

    /// Returns the number of rows the last INSERT, UPDATE or DELETE changed.
    [[nodiscard]] int changes() const;

private:
    explicit database(sqlite3* handle);

    struct cached_statement {
        sqlite3_stmt* handle;
        bool in_use;
    };

    sqlite3* handle_;
    // Elements of an unordered_map keep their address, so statements can point at their mark.
    std::unordered_map<std::string, cached_statement> cache_;
};

/// Keeps a transaction open for its lifetime and rolls it back unless commit() was called.
class transaction {
public:
    /// Begins a transaction, or a nested one inside an open transaction.
    explicit transaction(database& db);
    ~transaction();

    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;

    /// Commits; after this the destructor does nothing.
    void commit();

private:
    database& db_;
    bool done_ = false;
};

}  // namespace cloverhub::store
