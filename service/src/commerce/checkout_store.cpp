/*
 * Stores checkout sessions and the provider events already handled, using prepared statements. The
 * shared column list fixes the order in which create binds and find reads. That order must also
 * match the field order of checkout_session_record. close and mark_event_handled both report
 * success through the changed-row count, and handle_event relies on this to act on each event only
 * once.
 */
#include "commerce/checkout_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

constexpr std::string_view session_columns =
    "id, community_id, user_id, item_kind, item_id, title, billing_interval, amount_cents, trial_days, referral_code, "
    "success_url, cancel_url, status, created_at, expires_at";

}  // namespace

checkout_session_record checkout_store::create(checkout_session_record session)
{
    // The id is the only key to the checkout page, which the buyer opens without signing in.
    if (session.id.empty()) session.id = security::new_token();
    // The placeholders ?1 to ?15 follow session_columns. Adding a column means changing the list,
    // the binds, the reads in find and the record together.
    auto insert = db_.prepare("INSERT INTO checkout_sessions (" + std::string{session_columns} +
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
    insert.bind(1, session.id)
        .bind(2, session.community_id)
        .bind(3, session.user_id)
        .bind(4, session.item_kind)
        .bind(5, session.item_id)
        .bind(6, session.title)
        .bind(7, session.billing_interval)
        .bind(8, session.amount_cents)
        .bind(9, session.trial_days)
        .bind(10, session.referral_code)
        .bind(11, session.success_url)
        .bind(12, session.cancel_url)
        .bind(13, session.status)
        .bind(14, session.created_at)
        .bind(15, session.expires_at)
        .run();
    return session;
}

std::optional<checkout_session_record> checkout_store::find(std::string_view id)
{
    auto row = db_.prepare("SELECT " + std::string{session_columns} + " FROM checkout_sessions WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    // Aggregate initialisation follows the struct's field order, which matches session_columns.
    // Columns 6 and 9 may be NULL and are read as empty optionals.
    return checkout_session_record{row.text(0),    row.text(1),          row.text(2),          row.text(3),
                                   row.text(4),    row.text(5),          row.optional_text(6), row.integer(7),
                                   row.integer(8), row.optional_text(9), row.text(10),         row.text(11),
                                   row.text(12),   row.integer(13),      row.integer(14)};
}

bool checkout_store::close(std::string_view id, std::string_view status)
{
    // The status = 'open' guard makes close a one-time step: closing a second time, or closing a
    // paid session, changes no row and returns false.
    auto change = db_.prepare("UPDATE checkout_sessions SET status = ? WHERE id = ? AND status = 'open'");
    change.bind(1, status).bind(2, id).run();
    return db_.changes() == 1;
}

bool checkout_store::mark_event_handled(std::string_view event_id, std::string_view session_id, std::int64_t now_ms)
{
    // OR IGNORE turns a duplicate event id into no change rather than an error, so changes() is 0
    // and the function returns false.
    auto insert = db_.prepare("INSERT OR IGNORE INTO checkout_events (id, session_id, handled_at) VALUES (?, ?, ?)");
    insert.bind(1, event_id).bind(2, session_id).bind(3, now_ms).run();
    return db_.changes() == 1;
}

}  // namespace cloverhub::store
