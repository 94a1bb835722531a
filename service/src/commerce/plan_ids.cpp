/*
 * Checks a JSON list of plan ids against the store one id at a time and returns the ids in the
 * order given. Each id costs one lookup, and a duplicate id passes and is returned twice.
 */
#include "commerce/plan_ids.hpp"

#include "commerce/billing_plan_store.hpp"
#include "common/api_error.hpp"

namespace cloverhub::api {

std::vector<std::string> read_plan_ids(store::database& db, const nlohmann::json& list, std::string_view community_id,
                                       std::size_t max_ids)
{
    if (!list.is_array() || list.size() > max_ids) {
        throw api_error{400, "The field 'planIds' must be a list of plan ids."};
    }
    std::vector<std::string> ids;
    for (const auto& plan : list) {
        if (!plan.is_string() || plan.get_ref<const std::string&>().empty()) {
            throw api_error{400, "The field 'planIds' must be a list of plan ids."};
        }
        const auto& id = plan.get_ref<const std::string&>();
        const auto known = store::billing_plan_store{db}.find(id);
        // A plan of another community fails the same way as an id that names no plan, so both give
        // "Unknown plan".
        if (!known || known->community_id != community_id) {
            throw api_error{400, "Unknown plan: " + id};
        }
        ids.push_back(id);
    }
    return ids;
}

}  // namespace cloverhub::api
