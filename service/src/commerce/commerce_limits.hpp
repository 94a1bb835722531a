#pragma once

#include <cstddef>
#include <cstdint>

/// Bounds and fixed figures of plans, checkout, products and the affiliate programme.
namespace cloverhub::commerce::limits {

/// Share of every payment the platform keeps, in percent; the rest goes to the creator.
inline constexpr std::int64_t platform_fee_percent = 5;

/// How long a checkout page stays payable after it was handed out.
inline constexpr std::int64_t checkout_session_ms = 24LL * 60 * 60 * 1000;

/// Length of a month and of a year of subscription, for period ends.
inline constexpr std::int64_t day_ms = 24LL * 60 * 60 * 1000;
inline constexpr std::int64_t month_ms = 30 * day_ms;
inline constexpr std::int64_t year_ms = 365 * day_ms;

/// Highest price of a plan, product or piece of content, in cents.
inline constexpr std::int64_t max_price_cents = 100'000'00;

/// Longest trial a plan may offer, in days.
inline constexpr std::int64_t max_trial_days = 365;

/// Longest plan name and product title, in characters, and longest description.
inline constexpr std::size_t max_name_characters = 120;
inline constexpr std::size_t max_description_characters = 5000;

/// Most feature lines of a plan, and the longest line.
inline constexpr std::size_t max_features = 30;
inline constexpr std::size_t max_feature_characters = 200;

/// Longest badge label of a plan.
inline constexpr std::size_t max_badge_characters = 40;

/// Longest address of a product (external link or download), in bytes.
inline constexpr std::size_t max_address_bytes = 2048;

/// Most plans a community may have, and so the most ids of a reorder.
inline constexpr std::size_t max_plans = 50;

/// Most items of one kind a plan's content assignment may name.
inline constexpr std::size_t max_plan_content_ids = 1000;

/// Largest product file and product thumbnail, in bytes. The HTTP layer holds a request body whole
/// in memory, so the file limit is that of attachments rather than what products may need.
inline constexpr std::size_t max_product_file_bytes = 50 * 1024 * 1024;
inline constexpr std::size_t max_thumbnail_bytes = 10 * 1024 * 1024;

/// Room for the multipart framing around an uploaded file.
inline constexpr std::size_t form_overhead = 64 * 1024;

/// Page sizes of the product and payment lists.
inline constexpr int default_page_size = 10;
inline constexpr int max_page_size = 100;

/// Longest product search text, in characters.
inline constexpr std::size_t max_search_characters = 100;

/// Longest referral code a checkout may carry.
inline constexpr std::size_t max_referral_code_bytes = 64;

/// Bounds of the affiliate settings.
inline constexpr double max_commission_percent = 90;
inline constexpr std::int64_t max_cookie_duration_days = 365;
inline constexpr std::int64_t default_cookie_duration_days = 30;
inline constexpr std::int64_t default_commission_basis_points = 1000;

/// Longest note an administrator adds to a payout decision.
inline constexpr std::size_t max_payout_note_characters = 1000;

/// Largest body of a provider event; real events are a few kilobytes.
inline constexpr std::size_t max_event_bytes = 64 * 1024;

}  // namespace cloverhub::commerce::limits
