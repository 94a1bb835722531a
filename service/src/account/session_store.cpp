/*
 * Keeps signed-in sessions and their rotating refresh tokens in two tables. sessions holds owner,
 * origin, expiry and revocation; refresh_tokens holds only a digest of each token, its session and
 * replaced_at once the token has been exchanged. start opens a session with its first token,
 * rotate trades the current token for a caller-supplied successor inside one transaction, and the
 * other queries check, list or revoke sessions. A session is live while revoked_at is null and
 * expires_at is after now_ms. All times come from the caller in milliseconds.
 */
#include "account/session_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

session_store::session_store(database& db) : db_(db)
{
}

void session_store::add_token(std::string_view session_id, std::string_view token, std::int64_t now_ms)
{
    // Only security::token_digest of the token is written, so every lookup must hash the presented
    // token the same way before comparing.
    auto insert = db_.prepare("INSERT INTO refresh_tokens (token_hash, session_id, created_at) VALUES (?, ?, ?)");
    insert.bind(1, security::token_digest(token)).bind(2, session_id).bind(3, now_ms);
    insert.run();
}

issued_refresh_token session_store::start(std::string_view user_id, const session_origin& origin, std::int64_t now_ms,
                                          std::int64_t lifetime_ms)
{
    // The session row and its first token commit together, so a session never exists without a
    // token. Expiry is now plus lifetime: now 1000 with lifetime 60000 gives expires_at 61000.
    transaction work{db_};
    const auto id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO sessions (id, user_id, browser, operating_system, ip_address, created_at, "
        "last_used_at, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id).bind(2, user_id).bind(3, origin.browser).bind(4, origin.operating_system);
    insert.bind(5, origin.ip_address).bind(6, now_ms).bind(7, now_ms).bind(8, now_ms + lifetime_ms);
    insert.run();
    auto token = security::new_token();
    add_token(id, token, now_ms);
    work.commit();
    // The clear token leaves the store only here and in rotate; the table keeps its digest.
    return {id, std::string{user_id}, std::move(token), now_ms};
}

std::expected<issued_refresh_token, refresh_refusal> session_store::rotate(std::string_view token,
                                                                           std::string_view successor,
                                                                           std::int64_t now_ms,
                                                                           std::int64_t lifetime_ms,
                                                                           std::int64_t grace_ms)
{
    // The lookup, the retirement of the old token, the expiry push and the successor insert share
    // one transaction and are committed together.
    transaction work{db_};
    auto lookup = db_.prepare(
        "SELECT t.session_id, t.replaced_at, s.user_id, s.revoked_at, s.expires_at "
        "FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id WHERE t.token_hash = ?");
    lookup.bind(1, security::token_digest(token));
    if (!lookup.step()) {
        return std::unexpected{refresh_refusal::unknown};
    }
    const auto session_id = lookup.text(0);
    const auto replaced_at = lookup.is_null(1) ? std::nullopt : std::optional{lookup.integer(1)};
    const auto user_id = lookup.text(2);
    // ended covers both revocation and expiry; expires_at equal to now already counts, so
    // expires_at 5000 at now 5000 is ended.
    const bool ended = !lookup.is_null(3) || lookup.integer(4) <= now_ms;
    lookup.run();

    // A set replaced_at means this token was already exchanged once.
    if (replaced_at) {
        // A repeat close behind the exchange, before its successor was used, is the same
        // client renewing twice: it gets what the first exchange answered.
        if (!ended && now_ms - *replaced_at <= grace_ms && session_of(successor) == session_id) {
            // session_of matches the successor only while its replaced_at is null, so after the
            // successor has itself been exchanged the repeat falls through to revocation. Example:
            // exchanged at 1000 with grace 5000, a repeat at 3000 gives 2000 <= 5000 and answers
            // with issued_at 1000.
            return issued_refresh_token{session_id, user_id, std::string{successor}, *replaced_at};
        }
        // Someone holds a copy of an old token: the legitimate owner and the
        // copier cannot be told apart, so the whole session ends.
        if (!ended) {
            auto revoke = db_.prepare("UPDATE sessions SET revoked_at = ? WHERE id = ?");
            revoke.bind(1, now_ms).bind(2, session_id);
            revoke.run();
            work.commit();
        }
        // An already ended session also reaches this refusal, with nothing written for it.
        return std::unexpected{refresh_refusal::reused};
    }
    if (ended) {
        return std::unexpected{refresh_refusal::ended};
    }
    // Stamps the presented token as exchanged, so any later presentation takes the replaced_at
    // branch above.
    auto retire = db_.prepare("UPDATE refresh_tokens SET replaced_at = ? WHERE token_hash = ?");
    retire.bind(1, now_ms).bind(2, security::token_digest(token));
    retire.run();
    // Each successful exchange moves expiry to now plus lifetime, so a session in use keeps
    // sliding forward.
    auto touch = db_.prepare("UPDATE sessions SET last_used_at = ?, expires_at = ? WHERE id = ?");
    touch.bind(1, now_ms).bind(2, now_ms + lifetime_ms).bind(3, session_id);
    touch.run();
    add_token(session_id, successor, now_ms);
    work.commit();
    return issued_refresh_token{session_id, user_id, std::string{successor}, now_ms};
}

bool session_store::is_active(std::string_view session_id, std::string_view user_id, std::int64_t now_ms)
{
    auto query = db_.prepare(
        "SELECT 1 FROM sessions WHERE id = ? AND user_id = ? AND revoked_at IS NULL "
        "AND expires_at > ?");
    query.bind(1, session_id).bind(2, user_id).bind(3, now_ms);
    return query.step();
}

std::optional<std::string> session_store::session_of(std::string_view token)
{
    // Exchanged tokens are skipped, so only the newest token of a family maps to its session.
    auto query = db_.prepare("SELECT session_id FROM refresh_tokens WHERE token_hash = ? AND replaced_at IS NULL");
    query.bind(1, security::token_digest(token));
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

std::optional<std::string> session_store::user_of_token(std::string_view token)
{
    // Neither replaced_at nor the session's state is filtered, so exchanged tokens and ended
    // sessions still name their user.
    auto query = db_.prepare(
        "SELECT s.user_id FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id "
        "WHERE t.token_hash = ?");
    query.bind(1, security::token_digest(token));
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

std::vector<session_record> session_store::active_for_user(std::string_view user_id, std::int64_t now_ms)
{
    // Ties on last_used_at are ordered by created_at, newest first.
    auto query = db_.prepare(
        "SELECT id, user_id, browser, operating_system, ip_address, created_at, last_used_at "
        "FROM sessions WHERE user_id = ? AND revoked_at IS NULL AND expires_at > ? "
        "ORDER BY last_used_at DESC, created_at DESC");
    query.bind(1, user_id).bind(2, now_ms);
    std::vector<session_record> sessions;
    while (query.step()) {
        sessions.push_back({query.text(0), query.text(1), query.optional_text(2), query.optional_text(3),
                            query.optional_text(4), query.integer(5), query.integer(6)});
    }
    return sessions;
}

bool session_store::revoke(std::string_view session_id, std::string_view user_id, std::int64_t now_ms)
{
    // Only a live session owned by this user matches, so another user's session or one already
    // ended leaves changes() at 0 and returns false.
    auto update = db_.prepare(
        "UPDATE sessions SET revoked_at = ? WHERE id = ? AND user_id = ? AND revoked_at IS NULL "
        "AND expires_at > ?");
    update.bind(1, now_ms).bind(2, session_id).bind(3, user_id).bind(4, now_ms);
    update.run();
    return db_.changes() > 0;
}

bool session_store::end_by_token(std::string_view token, std::int64_t now_ms)
{
    // The subquery finds the session only through an unexchanged token, so presenting an old token
    // ends nothing and returns false.
    auto update = db_.prepare(
        "UPDATE sessions SET revoked_at = ? WHERE revoked_at IS NULL AND id = "
        "(SELECT session_id FROM refresh_tokens WHERE token_hash = ? AND replaced_at IS NULL)");
    update.bind(1, now_ms).bind(2, security::token_digest(token));
    update.run();
    return db_.changes() > 0;
}

int session_store::revoke_all_except(std::string_view user_id, std::string_view keep, std::int64_t now_ms)
{
    // Unlike revoke, this filter has no expires_at test, so unrevoked sessions past their expiry
    // are also stamped and counted.
    auto update =
        db_.prepare("UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND id <> ? AND revoked_at IS NULL");
    update.bind(1, now_ms).bind(2, user_id).bind(3, keep);
    update.run();
    return db_.changes();
}

}  // namespace cloverhub::store
