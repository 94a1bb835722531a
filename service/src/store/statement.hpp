#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cloverhub::store {

/// A prepared statement with positional parameters, reset when it goes out of scope.
///
/// Values only ever reach SQL through the bind calls, never through the SQL text.
class statement {
public:
    /// Wraps a prepared statement. A cached one (in_use set) is only reset on
    /// destruction and its in-use mark cleared; otherwise it is finalized.
    statement(sqlite3* db, sqlite3_stmt* handle, bool* in_use);
    ~statement();

    statement(statement&& other) noexcept;
    statement& operator=(statement&&) = delete;
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;

    /// Binds text to the 1-based parameter index.
    statement& bind(int index, std::string_view value);
    /// Binds text to the 1-based parameter index.
    statement& bind(int index, const std::string& value) { return bind(index, std::string_view{value}); }
    /// Binds text to the 1-based parameter index.
    statement& bind(int index, const char* value) { return bind(index, std::string_view{value}); }
    /// Binds an integer to the 1-based parameter index.
    statement& bind(int index, std::int64_t value);
    /// Binds text, or NULL when the value is absent.
    statement& bind(int index, const std::optional<std::string>& value);
    /// Binds NULL to the 1-based parameter index.
    statement& bind_null(int index);

    /// Advances to the next row; returns false when there is none.
    bool step();
    /// Runs a statement that returns no rows.
    void run();

    /// Reads a text column of the current row; NULL reads as the empty string.
    [[nodiscard]] std::string text(int column) const;
    /// Reads a text column, or nothing when it is NULL.
    [[nodiscard]] std::optional<std::string> optional_text(int column) const;
    /// Reads an integer column; NULL reads as 0.
    [[nodiscard]] std::int64_t integer(int column) const;
    /// Returns true when the column of the current row is NULL.
    [[nodiscard]] bool is_null(int column) const;

private:
    void check(int code, std::string_view action) const;

    sqlite3* db_;
    sqlite3_stmt* handle_;
    bool* in_use_;
};

/// Escapes LIKE's wildcards and the escape character itself, for a pattern with ESCAPE '\', so
/// that the text is matched literally.
[[nodiscard]] std::string escape_like(std::string_view text);

}  // namespace cloverhub::store
