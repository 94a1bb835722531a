#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A community's billing plan as stored. Prices are whole cents, so no sum ever rounds.
struct billing_plan_record {
    std::string id;
    std::string community_id;
    std::string name;
    std::string description;
    bool is_free = false;
    std::int64_t price_monthly_cents = 0;
    std::optional<std::int64_t> price_yearly_cents;
    std::vector<std::string> features;
    std::optional<std::string> badge_label;
    std::int64_t trial_days = 0;
    bool is_active = true;
    std::int64_t sort_order = 0;
    std::int64_t created_at = 0;
};

/// The billing plans that communities offer.
class billing_plan_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit billing_plan_store(database& db) : db_(db) {}

    /// Stores a plan; a plan without an id gets a new GUID. Returns the plan as stored.
    billing_plan_record create(billing_plan_record plan, std::int64_t now_ms);
    /// Replaces what the plan editor writes of a plan; its id, community and kind stay.
    void update(const billing_plan_record& plan);
    /// Deletes a plan; subscriptions to it keep running without one.
    void remove(std::string_view id);
    /// Gives the plans the positions of their ids in the list.
    void reorder(const std::vector<std::string>& ids);
    /// Returns how many subscriptions to the plan have not ended.
    [[nodiscard]] std::int64_t running_subscriptions(std::string_view id);
    /// Finds a plan by id.
    [[nodiscard]] std::optional<billing_plan_record> find(std::string_view id);
    /// Returns a community's plans by sort order, only the active ones when asked.
    [[nodiscard]] std::vector<billing_plan_record> for_community(std::string_view community_id, bool active_only);

private:
    database& db_;
};

}  // namespace cloverhub::store
