/*
 * Stores single-use e-mail tokens only as digests. create draws a random token, saves its digest
 * with the user, purpose and absolute expiry, and returns the clear token to be mailed. consume
 * digests an incoming token and accepts it only if a matching row of that purpose is unused and
 * unexpired; it then stamps used_at. retire_all stamps every open token of a user and purpose at
 * once.
 */
#include "account/email_token_store.hpp"

#include "security/random.hpp"

#include <algorithm>
#include <cctype>

namespace cloverhub::store {

email_token_store::email_token_store(database& db) : db_(db)
{
}

std::string email_token_store::create(std::string_view user_id, std::string_view purpose, std::int64_t now_ms,
                                      std::int64_t lifetime_ms)
{
    auto token = security::new_token();
    auto insert =
        db_.prepare("INSERT INTO email_tokens (token_hash, user_id, purpose, expires_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, security::token_digest(token)).bind(2, user_id).bind(3, purpose);
    // Expiry is stored as an absolute time: now 1,000 with a lifetime of 3,600,000 ms stores
    // 3,601,000.
    insert.bind(4, now_ms + lifetime_ms);
    insert.run();
    return token;
}

std::optional<std::string> email_token_store::consume(std::string_view token, std::string_view purpose,
                                                      std::int64_t now_ms,
                                                      std::optional<std::string_view> expected_user_id)
{
    const auto digest = security::token_digest(token);
    auto lookup = db_.prepare(
        "SELECT user_id FROM email_tokens WHERE token_hash = ? AND purpose = ? "
        "AND used_at IS NULL AND expires_at > ?");
    lookup.bind(1, digest).bind(2, purpose).bind(3, now_ms);
    if (!lookup.step()) {
        return std::nullopt;
    }
    auto user_id = lookup.text(0);
    lookup.run();
    // Ids are compared case-insensitively because a GUID may be written either way.
    if (expected_user_id && !std::equal(user_id.begin(), user_id.end(), expected_user_id->begin(),
                                        expected_user_id->end(), [](char a, char b) {
                                            return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b));
                                        })) {
        // A token of another user returns here, before the UPDATE, so it stays usable by its
        // owner.
        return std::nullopt;
    }
    // The update is keyed on the digest alone, because the SELECT above has already checked
    // purpose, expiry and earlier use.
    auto use = db_.prepare("UPDATE email_tokens SET used_at = ? WHERE token_hash = ?");
    use.bind(1, now_ms).bind(2, digest);
    use.run();
    return user_id;
}

// Only open tokens are touched, so tokens that were already consumed keep their original used_at
// time.
void email_token_store::retire_all(std::string_view user_id, std::string_view purpose, std::int64_t now_ms)
{
    auto update =
        db_.prepare("UPDATE email_tokens SET used_at = ? WHERE user_id = ? AND purpose = ? AND used_at IS NULL");
    update.bind(1, now_ms).bind(2, user_id).bind(3, purpose);
    update.run();
}

}  // namespace cloverhub::store
