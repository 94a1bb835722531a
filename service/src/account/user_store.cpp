/*
 * Reads and writes the users table. Every read selects one fixed list of ten columns followed by
 * the text columns described by user_text_fields, and read_user maps a row back by position, so
 * the column list and the reader must stay in step. Lookups share find_one, which binds the
 * searched value as the one parameter. update_profile builds its SET list at run time from only
 * the members a profile_update actually carries.
 */
#include "account/user_store.hpp"

#include "security/random.hpp"
#include "store/text_fields.hpp"

#include <ranges>

namespace cloverhub::store {

namespace {

// Count of the columns named in select_columns before the text columns; read_user reads the text
// columns starting at this index.
constexpr int fixed_columns = 10;

std::string select_columns()
{
    std::string columns =
        "id, email, password_hash, first_name, last_name, profile_color, theme_preference, "
        "master_access, email_confirmed, created_at";
    // Text columns follow the fixed ten, so their indexes start at 10.
    append_text_columns(columns, "", user_text_fields);
    return columns;
}

user_record read_user(const statement& row)
{
    // Positions 0 to 9 match the column order in select_columns; the two flags are stored as
    // integers, and any non-zero value reads as true.
    user_record user{row.text(0), row.text(1),         row.text(2),         row.text(3),    row.text(4), row.text(5),
                     row.text(6), row.integer(7) != 0, row.integer(8) != 0, row.integer(9), {}};
    read_text_columns(row, fixed_columns, user_text_fields, user.texts);
    return user;
}

}  // namespace

user_store::user_store(database& db) : db_(db)
{
}

std::optional<user_record> user_store::find_one(const std::string& where, std::string_view value)
{
    // The where text is joined into the SQL as given, while the searched value is bound as
    // parameter 1.
    auto query = db_.prepare("SELECT " + select_columns() + " FROM users WHERE " + where);
    query.bind(1, value);
    // Only the first matching row is read; no row gives nullopt.
    if (!query.step()) {
        return std::nullopt;
    }
    return read_user(query);
}

std::optional<user_record> user_store::find_by_id(std::string_view id)
{
    return find_one("id = ?", id);
}

std::optional<user_record> user_store::find_by_email(std::string_view email)
{
    return find_one("email = ?", email);
}

bool user_store::username_taken(std::string_view username, std::string_view except_user_id)
{
    auto query = db_.prepare("SELECT 1 FROM users WHERE username = ? AND id <> ?");
    query.bind(1, username).bind(2, except_user_id);
    return query.step();
}

user_record user_store::create(const new_user& user, std::int64_t now_ms)
{
    const auto id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO users (id, email, password_hash, first_name, last_name, theme_preference, "
        "email_confirmed, master_access, username, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id).bind(2, user.email).bind(3, user.password_hash).bind(4, user.first_name);
    insert.bind(5, user.last_name).bind(6, user.theme_preference);
    // The flags are stored as the integers 0 and 1.
    insert.bind(7, std::int64_t{user.email_confirmed}).bind(8, std::int64_t{user.master_access});
    insert.bind(9, user.username).bind(10, now_ms);
    insert.run();
    // Reads the new row back so the caller gets it in the same shape as any other lookup.
    return *find_by_id(id);
}

void user_store::update_profile(std::string_view id, const profile_update& update)
{
    std::string assignments;
    std::vector<std::optional<std::string>> values;
    const auto assign = [&](std::string_view column, const std::optional<std::string>& value) {
        // Separators go between assignments only; for example, first and last name give
        // "first_name = ?, last_name = ?".
        assignments.append(assignments.empty() ? "" : ", ").append(column).append(" = ?");
        values.push_back(value);
    };
    if (update.first_name) assign("first_name", update.first_name);
    if (update.last_name) assign("last_name", update.last_name);
    if (update.profile_color) assign("profile_color", update.profile_color);
    if (update.theme_preference) assign("theme_preference", update.theme_preference);
    // Text names with no column in user_text_fields are passed over without an error.
    for (const auto& [name, value] : update.texts) {
        if (const auto column = text_column_for(user_text_fields, name)) {
            assign(*column, value);
        }
    }
    // With nothing to change no statement runs at all.
    if (assignments.empty()) {
        return;
    }
    auto statement = db_.prepare("UPDATE users SET " + assignments + " WHERE id = ?");
    int index = 1;
    for (const auto& value : values) {
        // Values are bound in the order their assignments were appended; the id takes the last
        // index. With two changes, the values bind to 1 and 2 and the id to 3.
        statement.bind(index++, value);
    }
    statement.bind(index, id);
    statement.run();
}

void user_store::set_password(std::string_view id, std::string_view password_hash)
{
    auto statement = db_.prepare("UPDATE users SET password_hash = ? WHERE id = ?");
    statement.bind(1, password_hash).bind(2, id);
    statement.run();
}

void user_store::confirm_email(std::string_view id)
{
    auto statement = db_.prepare("UPDATE users SET email_confirmed = 1 WHERE id = ?");
    statement.bind(1, id);
    statement.run();
}

void user_store::remove(std::string_view id)
{
    auto statement = db_.prepare("DELETE FROM users WHERE id = ?");
    statement.bind(1, id);
    statement.run();
}

}  // namespace cloverhub::store
