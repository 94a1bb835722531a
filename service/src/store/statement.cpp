/*
 * Wraps one SQLite prepared statement: parameters go in through the bind calls, rows come out
 * through step and the column readers, and every failing SQLite code becomes a database_error that
 * carries the connection's message. A statement either owns its handle and finalizes it, or
 * borrows a cached one and on destruction resets it, clears its bindings and clears the shared
 * in-use flag.
 */
#include "store/statement.hpp"

#include "store/database_error.hpp"

#include <sqlite3.h>

namespace cloverhub::store {

statement::statement(sqlite3* db, sqlite3_stmt* handle, bool* in_use) : db_(db), handle_(handle), in_use_(in_use)
{
}

statement::~statement()
{
    // A moved-from statement has a null handle, so its destructor does nothing.
    if (handle_ == nullptr) {
        return;
    }
    if (in_use_ == nullptr) {
        sqlite3_finalize(handle_);
    } else {
        // A cached statement is returned to the cache clean, so the next user
        // cannot see this user's parameters.
        sqlite3_reset(handle_);
        sqlite3_clear_bindings(handle_);
        *in_use_ = false;
    }
}

statement::statement(statement&& other) noexcept : db_(other.db_), handle_(other.handle_), in_use_(other.in_use_)
{
    // Nulling both fields makes other's destructor a no-op, so the handle is finalized or returned
    // to the cache only once.
    other.handle_ = nullptr;
    other.in_use_ = nullptr;
}

statement& statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    check(sqlite3_bind_text(handle_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT), "bind");
    return *this;
}

statement& statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(handle_, index, value), "bind");
    return *this;
}

statement& statement::bind(int index, const std::optional<std::string>& value)
{
    return value ? bind(index, std::string_view{*value}) : bind_null(index);
}

statement& statement::bind_null(int index)
{
    check(sqlite3_bind_null(handle_, index), "bind");
    return *this;
}

bool statement::step()
{
    const int code = sqlite3_step(handle_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // Any other code is treated as an error, and check throws for every code but SQLITE_OK.
    check(code, "step");
    return false;
}

void statement::run()
{
    while (step()) {
    }
}

std::string statement::text(int column) const
{
    const auto* data = sqlite3_column_text(handle_, column);
    if (data == nullptr) {
        return {};
    }
    // The length comes from column_bytes, so text with embedded NUL bytes is read whole rather
    // than cut at the first one.
    return std::string{reinterpret_cast<const char*>(data),
                       static_cast<std::size_t>(sqlite3_column_bytes(handle_, column))};
}

std::optional<std::string> statement::optional_text(int column) const
{
    if (is_null(column)) {
        return std::nullopt;
    }
    return text(column);
}

std::int64_t statement::integer(int column) const
{
    return sqlite3_column_int64(handle_, column);
}

bool statement::is_null(int column) const
{
    return sqlite3_column_type(handle_, column) == SQLITE_NULL;
}

std::string escape_like(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // For example 50%_off becomes 50\%\_off.
        if (c == '%' || c == '_' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

void statement::check(int code, std::string_view action) const
{
    if (code != SQLITE_OK) {
        throw database_error{"sqlite " + std::string{action} + " failed: " + sqlite3_errmsg(db_)};
    }
}

}  // namespace cloverhub::store
