#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::store {

/// Single-use tokens mailed to a user: address verification and password reset.
class email_token_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit email_token_store(database& db);

    /// Creates a token for the purpose and returns it in the clear; only its digest is stored.
    std::string create(std::string_view user_id, std::string_view purpose, std::int64_t now_ms,
                       std::int64_t lifetime_ms);

    /// Marks a valid, unused token as used and returns its user; with expected_user_id set, a token of another user is refused untouched.
    std::optional<std::string> consume(std::string_view token, std::string_view purpose, std::int64_t now_ms,
                                       std::optional<std::string_view> expected_user_id = {});

    /// Marks every unused token of the user for the purpose as used.
    void retire_all(std::string_view user_id, std::string_view purpose, std::int64_t now_ms);

private:
    database& db_;
};

}  // namespace cloverhub::store
