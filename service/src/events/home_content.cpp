/*
 * Builds the home payload's event section: the first page of the community's events feed, each
 * event rendered for the caller's user id and role, plus the community's total event count.
 */
#include "events/home_content.hpp"

#include "events/event_access.hpp"
#include "events/event_limits.hpp"

namespace cloverhub::events {

void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      std::optional<store::community_role> role, const std::optional<api::identity>& caller)
{
    const api::event_viewer viewer{caller ? std::optional{caller->user_id} : std::nullopt, role};
    store::event_store events{context.db()};
    auto list = nlohmann::json::array();
    // Always the first page (offset 0), while eventCount below counts every event.
    for (const auto& event : events.feed(community.id, context.now_ms(), 0, limits::feed_page_size)) {
        list.push_back(api::event_json(context, event, viewer));
    }
    home["events"] = std::move(list);
    home["eventCount"] = events.count(community.id);
}

}  // namespace cloverhub::events
