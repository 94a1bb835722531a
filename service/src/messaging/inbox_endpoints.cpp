/*
 * HTTP handlers for a community's support inbox, where each member has one thread with the
 * community's administrators. Administrator routes pass require_admin and reach threads through
 * thread_of, which confines them to the caller's community; member routes pass require_member and
 * touch only the caller's own thread, found by community and caller id. Writes go to inbox_store
 * first, then live events go to the thread and administrator groups, followed by a fresh
 * administrators' unread count. Broadcast stores all its messages and notifications in one
 * transaction and emits live events only after it commits.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "messaging/channel_messages.hpp"
#include "messaging/chat_access.hpp"
#include "messaging/inbox_store.hpp"
#include "messaging/inbox_views.hpp"
#include "messaging/message_input.hpp"
#include "messaging/routes.hpp"

#include <algorithm>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// Page sizes of the administrators' thread list.
constexpr int default_thread_page_size = 20;
// Caps rows per request, so one list call reads at most 100 threads.
constexpr int max_thread_page_size = 100;
// Highest thread page number a request may ask for.
constexpr int max_thread_page = 1'000'000;
// Most members one broadcast may name.
constexpr std::size_t max_broadcast_members = 1000;

store::inbox_thread_record thread_of(service_context& context, const community_caller& admin,
                                     const route_context& route)
{
    // An undecodable id and an unknown id both end in the same 404 below.
    const auto key = decode_segment(route.params.at("threadId"));
    auto thread = key ? store::inbox_store{context.db()}.find(*key) : std::nullopt;
    // A thread of another community answers 404 like a missing one, so administrators cannot probe
    // other communities' thread ids.
    if (!thread || thread->community_id != admin.community.id) {
        throw api_error{404, "Conversation not found."};
    }
    return std::move(*thread);
}

std::vector<std::string> administrators(service_context& context, std::string_view community_id)
{
    std::vector<std::string> ids;
    for (const auto& member : store::chat_room_store{context.db()}.members(community_id)) {
        // Roles are compared as integers, so any role at or above admin counts; the list is used
        // to notify administrators one by one.
        if (member.role >= static_cast<int>(community_role::admin)) ids.push_back(member.user_id);
    }
    return ids;
}

void announce_admin_unread(service_context& context, std::string_view community_id)
{
    // The payload is [communityId, count], recounted from the store on each call instead of
    // adjusted incrementally.
    context.events().to_group(
        admin_group(community_id), "InboxAdminUnreadChanged",
        nlohmann::json::array({community_id, store::inbox_store{context.db()}.unread_by_admin(community_id)}));
}

// An administrator's message reaches the member live, with an unread signal. A reply also
// reaches the administrators' group, so other administrators see it at once; a broadcast does
// not, since it would flood them with one copy per member.
nlohmann::json announce_to_member(service_context& context, const store::inbox_thread_record& thread,
                                  const store::inbox_message_record& message)
{
    const auto json = inbox_message_json(context, thread, message);
    std::vector<std::string> groups{thread_group(thread.id)};
    if (!message.is_broadcast) groups.push_back(admin_group(thread.community_id));
    // The member id is passed as a direct recipient besides the groups, so the member gets the
    // message even without having joined the thread group.
    context.events().to_audience(groups, {thread.member_id},
                                 message.is_broadcast ? "InboxBroadcastReceived" : "InboxMessageReceived",
                                 nlohmann::json::array({json}));
    context.events().to_user(thread.member_id, "InboxMemberUnreadChanged",
                             nlohmann::json::array({thread.community_id, thread.id}));
    return json;
}

// Whom a broadcast goes to: every member below administrator, or the chosen ones, each once.
std::vector<std::string> broadcast_recipients(service_context& context, const community_caller& admin,
                                              const json_input& body)
{
    std::vector<std::string> recipients;
    // With sendToAll the memberIds field is ignored entirely.
    if (body.optional_bool("sendToAll").value_or(false)) {
        for (const auto& member : store::chat_room_store{context.db()}.members(admin.community.id)) {
            if (member.role < static_cast<int>(community_role::admin)) recipients.push_back(member.user_id);
        }
        if (recipients.empty()) {
            throw api_error{400, "This community has no members to send to."};
        }
        return recipients;
    }
    const auto ids = body.object().find("memberIds");
    // Missing, null and empty lists share one message; a non-list value such as a string falls
    // through to the format error below.
    if (ids == body.object().end() || ids->is_null() || (ids->is_array() && ids->empty())) {
        throw api_error{400, "Choose at least one member to send to."};
    }
    if (!ids->is_array() || ids->size() > max_broadcast_members) {
        throw api_error{400, "The field 'memberIds' must be a list of at most " +
                                 std::to_string(max_broadcast_members) + " user ids."};
    }
    for (const auto& id : *ids) {
        // A non-string entry yields no role and is rejected like a non-member, so get<std::string>
        // below only runs on strings.
        const auto role = id.is_string()
                              ? store::community_store{context.db()}.role_of(admin.community.id, id.get<std::string>())
                              : std::nullopt;
        // Administrators are refused as recipients, matching the sendToAll path, which skips them.
        if (!role || *role >= community_role::admin) {
            throw api_error{400, "The field 'memberIds' names someone who is not a member."};
        }
        // Duplicates are dropped while order is kept: ["a", "a", "b"] yields ["a", "b"]. The
        // linear search is bounded by the 1000-entry cap.
        if (std::ranges::find(recipients, id.get<std::string>()) == recipients.end()) {
            recipients.push_back(id.get<std::string>());
        }
    }
    return recipients;
}

api_response list_threads(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    store::inbox_filter filter;
    filter.search = trim(query_parameter(route.request, "search").value_or(""));
    // Only the exact text "true" enables the filter; "1" or "TRUE" leave it off.
    filter.unread_only = query_parameter(route.request, "unreadOnly").value_or("") == "true";
    filter.page = positive_query_parameter(route.request, "page", 1, max_thread_page);
    filter.page_size =
        positive_query_parameter(route.request, "pageSize", default_thread_page_size, max_thread_page_size);
    store::inbox_store inbox{context.db()};
    const auto page = inbox.list(admin.community.id, filter);
    auto threads = nlohmann::json::array();
    for (const auto& thread : page.threads) threads.push_back(thread_json(context, thread));
    // unreadCount is the community-wide count, independent of search, unreadOnly and paging.
    return json_response(200, {{"success", true},
                               {"threads", threads},
                               {"totalCount", page.total_count},
                               {"unreadCount", inbox.unread_by_admin(admin.community.id)}});
}

api_response thread_messages(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    return thread_history(context, thread_of(context, admin, route), route);
}

api_response reply(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto thread = thread_of(context, admin, route);
    const auto content = read_text_content(route.request);
    // Checked after loading the thread, so a former member's thread stays readable but cannot
    // receive new replies.
    if (!store::community_store{context.db()}.role_of(thread.community_id, thread.member_id)) {
        throw api_error{409, "This person is no longer a member of the community."};
    }
    const auto message = store::inbox_store{context.db()}.add_message(thread, admin.caller.user_id, content, false,
                                                                      inbox_snippet(content), context.now_ms());
    // The stored message is notified first and then announced; an administrator's reply marks the
    // thread read for administrators, which the recount at the end reflects.
    notify_inbox(context, thread.member_id, thread, message, "");
    const auto json = announce_to_member(context, thread, message);
    announce_admin_unread(context, thread.community_id);
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response broadcast(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto content = read_text_content(route.request);
    const auto recipients = broadcast_recipients(context, admin, json_input{route.request});
    store::inbox_store inbox{context.db()};
    // Collects each thread with its stored message so live events can be sent once the transaction
    // has committed.
    std::vector<std::pair<store::inbox_thread_record, store::inbox_message_record>> sent;
    {
        // All threads get the broadcast and its notification, or none does.
        store::transaction work{context.db()};
        for (const auto& member : recipients) {
            const auto thread = inbox.get_or_create(admin.community.id, member, context.now_ms());
            const auto& [_, message] =
                sent.emplace_back(thread, inbox.add_message(thread, admin.caller.user_id, content, true,
                                                            inbox_snippet(content), context.now_ms()));
            // The " (Broadcast)" suffix is passed to notify_inbox, which is called inside the
            // transaction, so its effects are part of the all-or-nothing commit.
            notify_inbox(context, member, thread, message, " (Broadcast)");
        }
        work.commit();
    }
    // Live events are sent only after commit; an exception inside the block leaves the transaction
    // uncommitted and nothing is announced.
    for (const auto& [thread, message] : sent) announce_to_member(context, thread, message);
    // Other administrators' thread lists change with it.
    announce_admin_unread(context, admin.community.id);
    return json_response(200, {{"success", true},
                               {"message", "Message sent to " + std::to_string(sent.size()) + " member(s)"},
                               {"sentCount", sent.size()}});
}

api_response mark_admin_read(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto thread = thread_of(context, admin, route);
    // Marking read is idempotent; the recount still goes out so other administrators' badges
    // update.
    store::inbox_store{context.db()}.mark_read_by_admin(thread.id);
    announce_admin_unread(context, thread.community_id);
    return json_response(200, {{"success", true}});
}

api_response thread_for_member(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto user = decode_segment(route.params.at("userId"));
    if (!user || !store::community_store{context.db()}.role_of(admin.community.id, *user)) {
        throw api_error{404, "Member not found."};
    }
    // Creates an empty thread when the member has none, which is why this route is a POST.
    const auto thread = store::inbox_store{context.db()}.get_or_create(admin.community.id, *user, context.now_ms());
    return json_response(200, {{"success", true}, {"thread", thread_json(context, thread)}});
}

api_response unread_count(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    return json_response(200, {{"success", true},
                               {"unreadCount", store::inbox_store{context.db()}.unread_by_admin(admin.community.id)}});
}

// Answers with a null thread when the member has never written or been written to; nothing is
// created.
api_response my_thread(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    const auto thread = store::inbox_store{context.db()}.find_for_member(member.community.id, member.caller.user_id);
    return json_response(
        200, {{"success", true}, {"thread", thread ? thread_json(context, *thread) : nlohmann::json(nullptr)}});
}

api_response my_messages(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    const auto thread = store::inbox_store{context.db()}.find_for_member(member.community.id, member.caller.user_id);
    if (!thread) {
        // A member without a thread gets an empty history with no more pages, again without
        // creating one.
        return history_answer(nlohmann::json::array(), false, std::nullopt);
    }
    return thread_history(context, *thread, route);
}

api_response send_my_message(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    const auto content = read_text_content(route.request);
    store::inbox_store inbox{context.db()};
    auto existing = inbox.find_for_member(member.community.id, member.caller.user_id);
    // A closed inbox stops only new threads; a member whose thread already exists can keep
    // writing.
    if (!existing && !member.community.support_inbox_enabled) {
        throw api_error{403, "This community's support inbox is closed."};
    }
    const auto thread =
        existing ? *existing : inbox.get_or_create(member.community.id, member.caller.user_id, context.now_ms());
    const auto message =
        inbox.add_message(thread, member.caller.user_id, content, false, inbox_snippet(content), context.now_ms());
    const auto json = inbox_message_json(context, thread, message);
    // No direct user list here: the member's own clients receive it only through the groups they
    // joined.
    context.events().to_audience({thread_group(thread.id), admin_group(thread.community_id)}, {},
                                 "InboxMessageReceived", nlohmann::json::array({json}));
    for (const auto& admin : administrators(context, thread.community_id)) {
        // A caller who is both member and administrator is not notified of their own message.
        if (admin != member.caller.user_id) notify_inbox(context, admin, thread, message, "");
    }
    announce_admin_unread(context, thread.community_id);
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response mark_my_read(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    store::inbox_store inbox{context.db()};
    // Without a thread there is nothing to mark, and the call still reports success.
    if (const auto thread = inbox.find_for_member(member.community.id, member.caller.user_id)) {
        inbox.mark_read_by_member(thread->id);
    }
    return json_response(200, {{"success", true}});
}

}  // namespace

void add_inbox_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    // Every handler checks the caller's role itself; routing only maps method and path.
    const std::string base = "/api/community/{communityId}/inbox";
    routes.add("GET", base, bind(list_threads));
    routes.add("POST", base + "/broadcast", bind(broadcast));
    routes.add("GET", base + "/unread-count", bind(unread_count));
    routes.add("POST", base + "/thread-for-member/{userId}", bind(thread_for_member));
    routes.add("GET", base + "/my-thread", bind(my_thread));
    routes.add("GET", base + "/my-thread/messages", bind(my_messages));
    routes.add("POST", base + "/my-thread/messages", bind(send_my_message));
    routes.add("PUT", base + "/my-thread/read", bind(mark_my_read));
    routes.add("GET", base + "/{threadId}/messages", bind(thread_messages));
    routes.add("POST", base + "/{threadId}/messages", bind(reply));
    routes.add("PUT", base + "/{threadId}/read", bind(mark_admin_read));
}

}  // namespace cloverhub::api
