#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// One signed-in device: a family of refresh tokens of which only the newest is valid.
struct session_record {
    std::string id;
    std::string user_id;
    std::optional<std::string> browser;
    std::optional<std::string> operating_system;
    std::optional<std::string> ip_address;
    std::int64_t created_at = 0;
    std::int64_t last_used_at = 0;
};

/// Where a session was started from, as far as the request tells.
struct session_origin {
    std::optional<std::string> browser;
    std::optional<std::string> operating_system;
    std::optional<std::string> ip_address;
};

/// A refresh token just handed out, in the clear; only its digest is stored.
struct issued_refresh_token {
    std::string session_id;
    std::string user_id;
    std::string token;
    /// When the token was first handed out, in milliseconds since 1970, UTC; a repeated exchange
    /// answers the time of the first, so the access token issued with it comes out the same.
    std::int64_t issued_at_ms = 0;
};

/// Why a refresh token was refused.
enum class refresh_refusal {
    /// Never issued, or its session is gone.
    unknown,
    /// Already exchanged once: the whole session has now been revoked.
    reused,
    /// The session was signed out or has run out.
    ended,
};

/// Sessions and their rotating refresh tokens.
class session_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit session_store(database& db);

    /// Opens a session for the user and returns its first refresh token.
    issued_refresh_token start(std::string_view user_id, const session_origin& origin, std::int64_t now_ms,
                               std::int64_t lifetime_ms);

    /// Exchanges a refresh token for its successor (derived by the caller from the token).
    ///
    /// Presenting a token that was already exchanged revokes its session, except that within
    /// grace_ms of the exchange, while the successor is still unused, the repeat gets that same
    /// successor: two parts of one client renewing at the same moment are not a stolen copy.
    std::expected<issued_refresh_token, refresh_refusal> rotate(std::string_view token, std::string_view successor,
                                                                std::int64_t now_ms, std::int64_t lifetime_ms,
                                                                std::int64_t grace_ms);

    /// Returns true if the session exists, belongs to the user, is not revoked and has not run out.
    [[nodiscard]] bool is_active(std::string_view session_id, std::string_view user_id, std::int64_t now_ms);

    /// Returns the session a refresh token belongs to, if that token is its current one.
    [[nodiscard]] std::optional<std::string> session_of(std::string_view token);

    /// Returns the user a refresh token was issued to, whether or not it is still current.
    [[nodiscard]] std::optional<std::string> user_of_token(std::string_view token);

    /// Lists the user's active sessions, most recently used first.
    [[nodiscard]] std::vector<session_record> active_for_user(std::string_view user_id, std::int64_t now_ms);

    /// Revokes one of the user's sessions; returns false if the user has no such active session.
    bool revoke(std::string_view session_id, std::string_view user_id, std::int64_t now_ms);

    /// Ends the session whose current refresh token this is; returns false if there is none.
    bool end_by_token(std::string_view token, std::int64_t now_ms);

    /// Revokes every active session of the user except one (none when keep is empty); returns how many.
    int revoke_all_except(std::string_view user_id, std::string_view keep, std::int64_t now_ms);

private:
    void add_token(std::string_view session_id, std::string_view token, std::int64_t now_ms);

    database& db_;
};

}  // namespace cloverhub::store
