#pragma once

#include "store/database.hpp"
#include "store/text_fields.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::store {

/// A user account as stored.
struct user_record {
    std::string id;
    std::string email;
    std::string password_hash;
    std::string first_name;
    std::string last_name;
    std::string profile_color;
    std::string theme_preference;
    bool master_access = false;
    bool email_confirmed = false;
    std::int64_t created_at = 0;
    /// Username, display name, bio, images, location, website and social links that are set.
    text_values texts;
};

/// What creating an account needs.
struct new_user {
    std::string email;
    std::string password_hash;
    std::string first_name;
    std::string last_name;
    std::string theme_preference = "dark";
    bool email_confirmed = false;
    bool master_access = false;
    std::optional<std::string> username;
};

/// A partial profile change: members left empty stay as they are.
struct profile_update {
    std::optional<std::string> first_name;
    std::optional<std::string> last_name;
    std::optional<std::string> profile_color;
    std::optional<std::string> theme_preference;
    /// Optional texts by JSON member name; a null value clears the text.
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
};

/// Reads and writes user accounts.
class user_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit user_store(database& db);

    /// Finds a user by id.
    [[nodiscard]] std::optional<user_record> find_by_id(std::string_view id);
    /// Finds a user by e-mail address, ignoring case.
    [[nodiscard]] std::optional<user_record> find_by_email(std::string_view email);
    /// Returns true if another user than except_user_id has this username, ignoring case.
    [[nodiscard]] bool username_taken(std::string_view username, std::string_view except_user_id);

    /// Creates the account with a new id and returns it as stored.
    user_record create(const new_user& user, std::int64_t now_ms);
    /// Applies a partial profile change.
    void update_profile(std::string_view id, const profile_update& update);
    /// Replaces the password hash.
    void set_password(std::string_view id, std::string_view password_hash);
    /// Marks the e-mail address as confirmed.
    void confirm_email(std::string_view id);
    /// Deletes the account and, through the foreign keys, everything that belongs to it.
    void remove(std::string_view id);

private:
    std::optional<user_record> find_one(const std::string& where, std::string_view value);

    database& db_;
};

}  // namespace cloverhub::store
