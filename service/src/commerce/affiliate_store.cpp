/*
 * Keeps a community's affiliate programme in the database: its settings, one referral code per
 * member, the commissions earned on referred members' payments, and payout requests with their
 * decisions. Every method prepares its own SQL against db_, binds its arguments and steps the
 * rows, so the store holds no state beyond the database reference. Codes tie the parts together:
 * figures counts the members whose stored referral code belongs to the affiliate, while
 * commissions and payouts feed the earned and available balances. Payouts start as pending, and
 * decide_payout moves each one once to approved or rejected.
 */
#include "commerce/affiliate_store.hpp"

#include "commerce/commerce_limits.hpp"
#include "security/random.hpp"

#include <algorithm>

namespace cloverhub::store {

namespace {

// Random bytes of a referral code: eight characters once encoded, short enough to share by hand.
constexpr std::size_t code_bytes = 6;

// Basis points in one whole.
constexpr std::int64_t whole = 10'000;

// SQL expression for a user's shown name: NULLIF turns an empty display_name into NULL, so
// COALESCE falls back to first and last name joined by a space. It expects the users table under
// the alias u.
constexpr std::string_view member_name = "COALESCE(NULLIF(u.display_name, ''), u.first_name || ' ' || u.last_name)";

// Runs a query with two bound parameters and returns the first column of its first row. It reads
// that row without checking step's result, so it suits aggregates such as COUNT or
// COALESCE(SUM(...), 0), which yield one row even when nothing matches.
std::int64_t single(database& db, const std::string& sql, std::string_view first, std::string_view second)
{
    auto row = db.prepare(sql);
    row.bind(1, first).bind(2, second);
    row.step();
    return row.integer(0);
}

}  // namespace

affiliate_settings affiliate_store::settings(std::string_view community_id)
{
    auto row = db_.prepare(
        "SELECT enabled, commission_basis_points, cookie_duration_days, recurring FROM affiliate_settings "
        "WHERE community_id = ?");
    row.bind(1, community_id);
    // No saved row means the programme was never configured, so it reads as disabled and
    // non-recurring, with the default commission and cookie duration from the commerce limits.
    if (!row.step()) {
        return {false, commerce::limits::default_commission_basis_points,
                commerce::limits::default_cookie_duration_days, false};
    }
    return {row.integer(0) != 0, row.integer(1), row.integer(2), row.integer(3) != 0};
}

void affiliate_store::save_settings(std::string_view community_id, const affiliate_settings& settings)
{
    // Upsert keyed on community_id. The numbered parameters are reused in the UPDATE branch, so
    // one set of five bindings serves both the insert and the overwrite.
    auto save = db_.prepare(
        "INSERT INTO affiliate_settings (community_id, enabled, commission_basis_points, cookie_duration_days, "
        "recurring) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (community_id) DO UPDATE SET enabled = ?2, "
        "commission_basis_points = ?3, cookie_duration_days = ?4, recurring = ?5");
    save.bind(1, community_id)
        .bind(2, std::int64_t{settings.enabled})
        .bind(3, settings.commission_basis_points)
        .bind(4, settings.cookie_duration_days)
        .bind(5, std::int64_t{settings.recurring})
        .run();
}

std::string affiliate_store::code_of(std::string_view community_id, std::string_view user_id, std::int64_t now_ms)
{
    auto row = db_.prepare("SELECT code FROM affiliate_codes WHERE community_id = ? AND user_id = ?");
    row.bind(1, community_id).bind(2, user_id);
    // An existing code is returned unchanged, so each member keeps one code per community across
    // calls.
    if (row.step()) return row.text(0);
    // A new code comes from code_bytes random bytes, and its created_at later orders the
    // affiliates list.
    const auto code = security::new_token(code_bytes);
    auto insert =
        db_.prepare("INSERT INTO affiliate_codes (community_id, user_id, code, created_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, community_id).bind(2, user_id).bind(3, code).bind(4, now_ms).run();
    return code;
}

std::optional<std::string> affiliate_store::joined_with(std::string_view community_id, std::string_view user_id)
{
    auto row = db_.prepare("SELECT referral_code FROM community_members WHERE community_id = ? AND user_id = ?");
    row.bind(1, community_id).bind(2, user_id);
    // Nullopt covers two cases: the user is not a member of the community, or is a member whose
    // referral_code column is NULL.
    if (!row.step()) return std::nullopt;
    return row.optional_text(0);
}

std::optional<std::string> affiliate_store::owner_of(std::string_view community_id, std::string_view code)
{
    auto row = db_.prepare("SELECT user_id FROM affiliate_codes WHERE community_id = ? AND code = ?");
    row.bind(1, community_id).bind(2, code);
    if (!row.step()) return std::nullopt;
    return row.text(0);
}

bool affiliate_store::add_commission(std::string_view community_id, std::string_view affiliate_id,
                                     std::string_view referred_id, const std::optional<std::string>& payment_id,
                                     std::int64_t payment_cents, const affiliate_settings& settings,
                                     std::int64_t now_ms)
{
    // Without recurring commissions, any earlier commission for this affiliate and referred
    // member, whatever its status, blocks a new one, and nothing is written.
    if (!settings.recurring) {
        auto earlier = db_.prepare(
            "SELECT 1 FROM affiliate_commissions WHERE community_id = ? AND affiliate_id = ? AND referred_user_id = ?");
        earlier.bind(1, community_id).bind(2, affiliate_id).bind(3, referred_id);
        if (earlier.step()) return false;
    }
    auto insert = db_.prepare(
        "INSERT INTO affiliate_commissions (id, community_id, affiliate_id, referred_user_id, payment_id, "
        "payment_cents, commission_basis_points, commission_cents, status, earned_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'available', ?)");
    // Each commission gets a fresh GUID and starts as 'available'. The rate is copied from the
    // settings, so a later rate change leaves the stored commission as it was. The amount is
    // truncated by integer division: 2,500 cents at 1,000 basis points gives 2,500 * 1,000 /
    // 10,000 = 250 cents, and 999 cents gives 99 rather than 99.9.
    insert.bind(1, security::new_guid())
        .bind(2, community_id)
        .bind(3, affiliate_id)
        .bind(4, referred_id)
        .bind(5, payment_id)
        .bind(6, payment_cents)
        .bind(7, settings.commission_basis_points)
        .bind(8, payment_cents * settings.commission_basis_points / whole)
        .bind(9, now_ms)
        .run();
    return true;
}

std::vector<commission_record> affiliate_store::commissions(std::string_view community_id,
                                                            std::string_view affiliate_id)
{
    // Lists the affiliate's commissions newest first, with id breaking ties, and names each
    // referred member. The inner join drops commissions whose referred user has no users row.
    auto rows = db_.prepare("SELECT k.id, " + std::string{member_name} +
                            ", k.payment_cents, k.commission_basis_points, k.commission_cents, k.status, k.earned_at "
                            "FROM affiliate_commissions k JOIN users u ON u.id = k.referred_user_id "
                            "WHERE k.community_id = ? AND k.affiliate_id = ? ORDER BY k.earned_at DESC, k.id");
    rows.bind(1, community_id).bind(2, affiliate_id);
    std::vector<commission_record> list;
    while (rows.step()) {
        list.push_back({rows.text(0), rows.text(1), rows.integer(2), rows.integer(3), rows.integer(4), rows.text(5),
                        rows.integer(6)});
    }
    return list;
}

affiliate_figures affiliate_store::figures(std::string_view community_id, std::string_view affiliate_id)
{
    affiliate_figures out;
    // Referrals are the members of this community whose stored referral code is one of the
    // affiliate's codes in the same community, whether or not they ever paid.
    out.referrals =
        single(db_,
               "SELECT COUNT(*) FROM community_members m JOIN affiliate_codes a ON a.code = m.referral_code "
               "AND a.community_id = m.community_id WHERE m.community_id = ?1 AND a.user_id = ?2",
               community_id, affiliate_id);
    // Conversions count distinct referred members with at least one commission of any status, so
    // recurring commissions on one member count once.
    out.conversions = single(db_,
                             "SELECT COUNT(DISTINCT referred_user_id) FROM affiliate_commissions "
                             "WHERE community_id = ?1 AND affiliate_id = ?2",
                             community_id, affiliate_id);
    // Earned leaves out rejected and voided commissions; every other status, such as 'available',
    // counts.
    out.earned_cents = single(db_,
                              "SELECT COALESCE(SUM(commission_cents), 0) FROM affiliate_commissions "
                              "WHERE community_id = ?1 AND affiliate_id = ?2 AND status NOT IN ('rejected', 'voided')",
                              community_id, affiliate_id);
    // Every payout request that is not rejected, pending or approved alike, is taken off the
    // earned total.
    const auto asked = single(db_,
                              "SELECT COALESCE(SUM(amount_cents), 0) FROM affiliate_payouts "
                              "WHERE community_id = ?1 AND user_id = ?2 AND status <> 'rejected'",
                              community_id, affiliate_id);
    // Floored at zero: 5,000 cents earned with 6,000 asked gives 0 rather than -1,000.
    out.available_cents = std::max<std::int64_t>(0, out.earned_cents - asked);
    return out;
}

std::vector<affiliate_summary> affiliate_store::affiliates(std::string_view community_id)
{
    // Lists every member who holds a code in the community, in order of code creation with user id
    // breaking ties. The join needs a users row for the name.
    auto rows = db_.prepare("SELECT a.user_id, " + std::string{member_name} +
                            ", a.code FROM affiliate_codes a JOIN users u ON u.id = a.user_id "
                            "WHERE a.community_id = ? ORDER BY a.created_at, a.user_id");
    rows.bind(1, community_id);
    std::vector<affiliate_summary> list;
    while (rows.step()) list.push_back({rows.text(0), rows.text(1), rows.text(2)});
    // Fills each affiliate's counts by running figures for it in turn. available_cents is not
    // carried over, since the summary has no field for it.
    for (auto& affiliate : list) {
        const auto own = figures(community_id, affiliate.user_id);
        affiliate.referrals = own.referrals;
        affiliate.conversions = own.conversions;
        affiliate.earned_cents = own.earned_cents;
    }
    return list;
}

std::string affiliate_store::request_payout(std::string_view community_id, std::string_view user_id,
                                            std::int64_t amount_cents, std::int64_t now_ms)
{
    // The payout is stored as pending under a new GUID, with processed_at left empty until
    // decide_payout.
    const auto id = security::new_guid();
    auto insert = db_.prepare(
        "INSERT INTO affiliate_payouts (id, community_id, user_id, amount_cents, status, requested_at) "
        "VALUES (?, ?, ?, ?, 'pending', ?)");
    insert.bind(1, id).bind(2, community_id).bind(3, user_id).bind(4, amount_cents).bind(5, now_ms).run();
    return id;
}

std::vector<payout_record> affiliate_store::payouts(std::string_view community_id)
{
    // Lists the community's payouts with the newest request first, id breaking ties, and includes
    // the requester's name.
    auto rows = db_.prepare("SELECT p.id, p.user_id, " + std::string{member_name} +
                            ", p.amount_cents, p.status, p.notes, p.requested_at, p.processed_at "
                            "FROM affiliate_payouts p JOIN users u ON u.id = p.user_id "
                            "WHERE p.community_id = ? ORDER BY p.requested_at DESC, p.id");
    rows.bind(1, community_id);
    std::vector<payout_record> list;
    while (rows.step()) {
        payout_record payout{rows.text(0), rows.text(1),          rows.text(2),    rows.integer(3),
                             rows.text(4), rows.optional_text(5), rows.integer(6), std::nullopt};
        // processed_at is NULL until a decision is made, so it stays nullopt for pending payouts.
        if (!rows.is_null(7)) payout.processed_at = rows.integer(7);
        list.push_back(std::move(payout));
    }
    return list;
}

std::optional<payout_record> affiliate_store::find_payout(std::string_view community_id, std::string_view id)
{
    // Loads every payout of the community and picks the one with this id, so a payout belonging to
    // another community is not found.
    for (auto& payout : payouts(community_id)) {
        if (payout.id == id) return std::move(payout);
    }
    return std::nullopt;
}

bool affiliate_store::decide_payout(std::string_view id, bool approve, const std::optional<std::string>& notes,
                                    std::int64_t now_ms)
{
    // The status = 'pending' condition makes a decision final: a second call, or an unknown id,
    // updates no row, so changes() reports 0 and the result is false.
    auto change = db_.prepare(
        "UPDATE affiliate_payouts SET status = ?, notes = ?, processed_at = ? WHERE id = ? AND status = 'pending'");
    change.bind(1, approve ? "approved" : "rejected").bind(2, notes).bind(3, now_ms).bind(4, id).run();
    return db_.changes() == 1;
}

}  // namespace cloverhub::store
