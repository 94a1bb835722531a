/*
 * Serves the signed-in user's notifications over HTTP: a cursor-paged list with the unread total,
 * marking one notification read, and marking all of them read. Each handler first resolves the
 * caller with require_identity, then opens a notification_store on the service database and works
 * only on that caller's rows. Records leave as JSON built by notification_json.
 * add_notification_routes binds the three handlers to the shared service context.
 */
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"
#include "messaging/notification_store.hpp"
#include "messaging/routes.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

// Page sizes: what a client gets when it names none, and the most it may ask for.
constexpr int default_page_size = 20;
constexpr int max_page_size = 100;

// Absent optional text becomes JSON null, so every key that notification_json writes is present in
// each item, even when the record has no value for it.
nlohmann::json optional_text(const std::optional<std::string>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json notification_json(const store::notification_record& record)
{
    const auto& fields = record.fields;
    return {{"id", record.id},
            {"type", fields.type},
            {"title", fields.title},
            {"message", optional_text(fields.message)},
            {"avatarUrl", optional_text(fields.avatar_url)},
            {"avatarColor", optional_text(fields.avatar_color)},
            {"avatarInitials", optional_text(fields.avatar_initials)},
            {"createdAt", iso_time(record.created_at)},
            {"isRead", record.is_read},
            {"roomId", optional_text(fields.room_id)},
            {"communityId", optional_text(fields.community_id)},
            {"messageId", optional_text(fields.message_id)}};
}

// Paging chains through nextCursor: a client sends it back as before= to get the next older page,
// until hasMore is false and nextCursor is null.
api_response list(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto page_size = positive_query_parameter(route.request, "pageSize", default_page_size, max_page_size);
    auto before = query_parameter(route.request, "before");
    // An empty before= counts as no cursor, so the list starts at the newest notification. Passed
    // on as an empty id, it would match no row, and the store would return an empty page.
    if (before && before->empty()) before.reset();
    store::notification_store store{context.db()};
    const auto page = store.page(caller.user_id, before, page_size);
    auto items = nlohmann::json::array();
    for (const auto& record : page.notifications) items.push_back(notification_json(record));
    return json_response(
        200, {{"success", true},
              {"notifications", items},
              {"hasMore", page.has_more},
              {"nextCursor", page.has_more ? nlohmann::json(page.notifications.back().id) : nlohmann::json(nullptr)},
              {"unreadCount", store.unread_count(caller.user_id)}});
}

api_response mark_read(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto id = decode_segment(route.params.at("notificationId"));
    // An id that cannot be decoded, an unknown id and another user's id all get the same 404,
    // because mark_read matches on both the id and the caller.
    if (!id || !store::notification_store{context.db()}.mark_read(caller.user_id, *id)) {
        throw api_error{404, "Notification not found."};
    }
    return json_response(200, {{"success", true}});
}

api_response mark_all_read(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    // Succeeds even when nothing was unread, so repeating the request is harmless.
    store::notification_store{context.db()}.mark_all_read(caller.user_id);
    return json_response(200, {{"success", true}});
}

}  // namespace

void add_notification_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    routes.add("GET", "/api/notifications", bind(list));
    routes.add("PATCH", "/api/notifications/read-all", bind(mark_all_read));
    routes.add("PATCH", "/api/notifications/{notificationId}/read", bind(mark_read));
}

}  // namespace cloverhub::api
