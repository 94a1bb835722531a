#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A community's affiliate programme. The commission is in basis points (1000 is 10 %).
struct affiliate_settings {
    bool enabled = false;
    std::int64_t commission_basis_points = 0;
    std::int64_t cookie_duration_days = 0;
    /// Whether every payment of a referred member earns a commission, or only the first.
    bool recurring = false;
};

/// A commission an affiliate earned on a referred member's payment.
struct commission_record {
    std::string id;
    std::string referred_name;
    std::int64_t payment_cents = 0;
    std::int64_t commission_basis_points = 0;
    std::int64_t commission_cents = 0;
    std::string status;
    std::int64_t earned_at = 0;
};

/// A payout an affiliate asked for: "pending" until approved ("approved") or refused ("rejected").
struct payout_record {
    std::string id;
    std::string user_id;
    std::string user_name;
    std::int64_t amount_cents = 0;
    std::string status;
    std::optional<std::string> notes;
    std::int64_t requested_at = 0;
    std::optional<std::int64_t> processed_at;
};

/// One affiliate of a community and what they brought in.
struct affiliate_summary {
    std::string user_id;
    std::string name;
    std::string code;
    std::int64_t referrals = 0;
    std::int64_t conversions = 0;
    std::int64_t earned_cents = 0;
};

/// An affiliate's own figures in one community.
struct affiliate_figures {
    std::int64_t referrals = 0;
    std::int64_t conversions = 0;
    std::int64_t earned_cents = 0;
    /// Earned and not yet asked for (pending or approved payouts are taken off).
    std::int64_t available_cents = 0;
};

/// The affiliate programme: settings, members' codes, commissions and payouts.
class affiliate_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit affiliate_store(database& db) : db_(db) {}

    /// Returns the community's settings; the defaults when it never saved any.
    [[nodiscard]] affiliate_settings settings(std::string_view community_id);
    void save_settings(std::string_view community_id, const affiliate_settings& settings);

    /// Returns the member's referral code in the community, making one on first use.
    std::string code_of(std::string_view community_id, std::string_view user_id, std::int64_t now_ms);
    /// Returns the referral code the member joined the community with, if any.
    [[nodiscard]] std::optional<std::string> joined_with(std::string_view community_id, std::string_view user_id);
    /// Returns the member who owns the code in the community.
    [[nodiscard]] std::optional<std::string> owner_of(std::string_view community_id, std::string_view code);

    /// Records a commission; a non-recurring programme pays only on a referred member's first payment,
    /// so this returns false (and records nothing) when there is one already.
    bool add_commission(std::string_view community_id, std::string_view affiliate_id, std::string_view referred_id,
                        const std::optional<std::string>& payment_id, std::int64_t payment_cents,
                        const affiliate_settings& settings, std::int64_t now_ms);
    [[nodiscard]] std::vector<commission_record> commissions(std::string_view community_id,
                                                             std::string_view affiliate_id);
    [[nodiscard]] affiliate_figures figures(std::string_view community_id, std::string_view affiliate_id);
    [[nodiscard]] std::vector<affiliate_summary> affiliates(std::string_view community_id);

    /// Records a payout request and returns its id.
    std::string request_payout(std::string_view community_id, std::string_view user_id, std::int64_t amount_cents,
                               std::int64_t now_ms);
    [[nodiscard]] std::vector<payout_record> payouts(std::string_view community_id);
    [[nodiscard]] std::optional<payout_record> find_payout(std::string_view community_id, std::string_view id);
    /// Decides a pending payout; returns false when it was decided already.
    bool decide_payout(std::string_view id, bool approve, const std::optional<std::string>& notes, std::int64_t now_ms);

private:
    database& db_;
};

}  // namespace cloverhub::store
