#include "commerce/billing_plan_store.hpp"
#include "commerce/commerce_limits.hpp"
#include "commerce/routes.hpp"
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "community/community_access.hpp"

#include <array>

// What each plan unlocks, as the plan editor assigns it: one list of ids per kind of content.
namespace cloverhub::api {

namespace {

namespace limits = commerce::limits;

// A kind of content that plans unlock. Every statement binds its ids as ?1 and ?2 in the order
// named; all are fixed text. A kind whose content the service does not hold yet has none, answers
// an empty list and refuses any id.
struct content_kind {
    std::string_view answer_key;
    std::string_view ids_key;
    std::string_view name;
    // (plan id, community id) -> id, title, is_free of the content the plan unlocks.
    std::string_view assigned_sql;
    // (content id, community id) -> a row when the content belongs to the community.
    std::string_view belongs_sql;
    // (plan id, community id) -> clears the plan's assignments of this kind within the community.
    std::string_view clear_sql;
    // (content id, plan id) -> assigns one piece of content.
    std::string_view assign_sql;
};

constexpr std::array kinds{
    content_kind{
        "posts", "postIds", "post",
        "SELECT p.id, p.title, p.is_free FROM post_plans a JOIN posts p ON p.id = a.post_id "
        "WHERE a.plan_id = ?1 AND p.community_id = ?2 ORDER BY p.created_at DESC",
        "SELECT 1 FROM posts WHERE id = ?1 AND community_id = ?2",
        "DELETE FROM post_plans WHERE plan_id = ?1 AND post_id IN (SELECT id FROM posts WHERE community_id = ?2)",
        "INSERT OR IGNORE INTO post_plans (post_id, plan_id) VALUES (?1, ?2)"},
    content_kind{"courses", "courseIds", "course", {}, {}, {}, {}},
    content_kind{"fileFolders", "fileFolderIds", "file folder", {}, {}, {}, {}},
    content_kind{"chatRooms", "chatRoomIds", "chat room",
                 "SELECT r.id, r.name, r.is_free FROM chat_room_plans a JOIN chat_rooms r ON r.id = a.room_id "
                 "WHERE a.plan_id = ?1 AND r.community_id = ?2 ORDER BY r.sort_order",
                 "SELECT 1 FROM chat_rooms WHERE id = ?1 AND community_id = ?2",
                 "DELETE FROM chat_room_plans WHERE plan_id = ?1 AND room_id IN "
                 "(SELECT id FROM chat_rooms WHERE community_id = ?2)",
                 "INSERT OR IGNORE INTO chat_room_plans (room_id, plan_id) VALUES (?1, ?2)"},
    content_kind{"events", "eventIds", "event", {}, {}, {}, {}},
};

struct plan_target {
    community_access access;
    store::billing_plan_record plan;
};

plan_target require_plan_admin(service_context& context, const route_context& route)
{
    auto access = require_community_role(context, route, store::community_role::admin,
                                         "Only the community's administrators can assign content to plans.");
    const auto id = decode_segment(route.params.at("planId"));
    auto plan = id ? store::billing_plan_store{context.db()}.find(*id) : std::nullopt;
    if (!plan || plan->community_id != access.community.id) {
        throw api_error{404, "Plan not found."};
    }
    return {std::move(access), std::move(*plan)};
}

api_response get_plan_content(service_context& context, const route_context& route)
{
    const auto target = require_plan_admin(context, route);
    nlohmann::json answer{{"success", true}};
    for (const auto& kind : kinds) {
        auto items = nlohmann::json::array();
        if (!kind.assigned_sql.empty()) {
            auto rows = context.db().prepare(std::string{kind.assigned_sql});
            rows.bind(1, target.plan.id).bind(2, target.access.community.id);
            while (rows.step()) {
                items.push_back({{"id", rows.text(0)}, {"title", rows.text(1)}, {"isFree", rows.integer(2) != 0}});
            }
        }
        answer[std::string{kind.answer_key}] = std::move(items);
    }
    return json_response(200, answer);
}

std::vector<std::string> read_ids(service_context& context, const json_input& body, const content_kind& kind,
                                  std::string_view community_id)
{
    const auto& object = body.object();
    const auto found = object.find(std::string{kind.ids_key});
    if (found == object.end() || found->is_null()) return {};
    if (!found->is_array() || found->size() > limits::max_plan_content_ids) {
        throw api_error{400, "The field '" + std::string{kind.ids_key} + "' must be a list of ids."};
    }
    std::vector<std::string> ids;
    for (const auto& id : *found) {
        if (!id.is_string()) {
            throw api_error{400, "The field '" + std::string{kind.ids_key} + "' must be a list of ids."};
        }
        bool belongs = false;
        if (!kind.belongs_sql.empty()) {
            auto row = context.db().prepare(std::string{kind.belongs_sql});
            row.bind(1, id.get<std::string>()).bind(2, community_id);
            belongs = row.step();
        }
        if (!belongs) {
            throw api_error{400, "Unknown " + std::string{kind.name} + ": " + id.get<std::string>()};
        }
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

api_response set_plan_content(service_context& context, const route_context& route)
{
    const auto target = require_plan_admin(context, route);
    const json_input body{route.request};
    // Every list is checked before anything changes, so a bad id leaves the assignment as it was.
    std::vector<std::vector<std::string>> chosen;
    for (const auto& kind : kinds) chosen.push_back(read_ids(context, body, kind, target.access.community.id));
    store::transaction work{context.db()};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto& kind = kinds[i];
        if (kind.clear_sql.empty()) continue;
        auto clear = context.db().prepare(std::string{kind.clear_sql});
        clear.bind(1, target.plan.id).bind(2, target.access.community.id).run();
        for (const auto& id : chosen[i]) {
            auto assign = context.db().prepare(std::string{kind.assign_sql});
            assign.bind(1, id).bind(2, target.plan.id).run();
        }
    }
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Plan content saved."}});
}

}  // namespace

void add_plan_content_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    const auto bind = context_binder(context);
    const std::string path = "/api/community/{communityId}/content-access/plans/{planId}/content";
    routes.add("GET", path, bind(get_plan_content));
    routes.add("PUT", path, bind(set_plan_content));
}

}  // namespace cloverhub::api
