/*
 * Runs a community's support inbox: one thread per member, in which the member writes to the
 * administrators and administrators reply or broadcast. Administrator handlers pass require_admin
 * and find threads only within their community; member handlers pass require_member and work only
 * on the caller's own thread. Every stored message is pushed live to the thread's group, and
 * depending on direction also to the administrators' group or to the member, together with stored
 * notifications and unread signals. The administrators' unread count is announced again after each
 * change that can move it.
 */
#include "api/chat_access.hpp"
#include "api/json_input.hpp"
#include "api/message_input.hpp"
#include "api/message_views.hpp"
#include "api/request_info.hpp"
#include "api/routes.hpp"
#include "api/views.hpp"
#include "api_error.hpp"
#include "store/inbox_store.hpp"
#include "store/notification_store.hpp"

#include <charconv>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// How much of a message the thread list and notifications quote.
constexpr std::size_t snippet_characters = 80;
// Page sizes of the administrators' thread list.
constexpr int default_thread_page_size = 20;
// Larger page sizes are capped to this value, not refused.
constexpr int max_thread_page_size = 100;
// Most members one broadcast may name.
constexpr std::size_t max_broadcast_members = 1000;

// A thread's group reaches the clients watching that thread; the admin group reaches a community's
// administrators.
std::string thread_group(std::string_view id) { return "inbox-thread:" + std::string{id}; }
std::string admin_group(std::string_view community_id) { return "inbox-admin:" + std::string{community_id}; }

std::string snippet_of(std::string_view text)
{
    // Counts characters, not bytes: an 81-character text becomes its first 80 characters plus
    // "...", while an 80-character text is kept whole.
    return character_count(text) > snippet_characters ? character_prefix(text, snippet_characters) + "..."
                                                      : std::string{text};
}

nlohmann::json thread_json(service_context& context, const store::inbox_thread_record& thread)
{
    // The member is built with role 0 and the role is then dropped, because the thread list shows
    // no role.
    auto member = author_json(context, thread.member_id, 0);
    member.erase("role");
    return {{"id", thread.id},
            {"communityId", thread.community_id},
            {"member", member},
            {"isReadByAdmin", thread.is_read_by_admin},
            {"isReadByMember", thread.is_read_by_member},
            {"lastMessageAt", thread.last_message_at ? nlohmann::json(iso_time(*thread.last_message_at))
                                                     : nlohmann::json(nullptr)},
            {"lastMessageSnippet", thread.last_message_snippet ? nlohmann::json(*thread.last_message_snippet)
                                                               : nlohmann::json(nullptr)}};
}

nlohmann::json inbox_message_json(service_context& context, const store::inbox_thread_record& thread,
                                  const store::inbox_message_record& message)
{
    const auto role = context.communities().role_of(thread.community_id, message.author_id).value_or(community_role::member);
    return {{"id", message.id},
            {"threadId", thread.id},
            {"chatRoomId", "inbox_" + thread.community_id + "_" + thread.member_id},
            {"communityId", thread.community_id},
            {"author", author_json(context, message.author_id, static_cast<int>(role))},
            {"content", message.content},
            {"isBroadcast", message.is_broadcast},
            {"createdAt", iso_time(message.created_at)}};
}

api_response message_page(service_context& context, const store::inbox_thread_record& thread,
                          const route_context& route)
{
    const auto request = read_page_request(route.request);
    // Used by both the administrators' and the member's view of a thread.
    const auto [messages, has_more] = store::inbox_store{context.db()}.page(thread.id, request.before_ms,
                                                                            request.page_size);
    auto list = nlohmann::json::array();
    for (const auto& message : messages) list.push_back(inbox_message_json(context, thread, message));
    return json_response(200, {{"success", true},
                               {"messages", list},
                               {"hasMore", has_more},
                               {"oldestTimestamp", messages.empty() ? nlohmann::json(nullptr)
                                                                    : nlohmann::json(iso_time(messages.front().created_at))}});
}

store::inbox_thread_record thread_of(service_context& context, const community_caller& admin, const route_context& route)
{
    const auto key = decode_segment(route.params.at("threadId"));
    auto thread = key ? store::inbox_store{context.db()}.find(*key) : std::nullopt;
    // A thread from another community gives the same 404 as an unknown one.
    if (!thread || thread->community_id != admin.community.id) {
        throw api_error{404, "Conversation not found."};
    }
    return std::move(*thread);
}

std::vector<std::string> administrators(service_context& context, std::string_view community_id)
{
    std::vector<std::string> ids;
    for (const auto& member : store::chat_room_store{context.db()}.members(community_id)) {
        // Every role from admin upward counts as an administrator.
        if (member.role >= static_cast<int>(community_role::admin)) ids.push_back(member.user_id);
    }
    return ids;
}

void notify(service_context& context, std::string_view user_id, const store::inbox_thread_record& thread,
            const store::inbox_message_record& message, std::string_view title_suffix)
{
    const auto author = context.users().find_by_id(message.author_id);
    const auto name = display_name(context, message.author_id);
    const auto image = author->texts.find("profileImageUrl");
    store::notification_store{context.db()}.add(
        user_id,
        {"inbox", name + std::string{title_suffix}, snippet_of(message.content),
         image == author->texts.end() ? std::nullopt : std::optional<std::string>{image->second},
         author->profile_color, initials_of(name), "inbox_" + thread.community_id + "_" + thread.member_id,
         thread.community_id, message.id},
        context.now_ms());
}

void announce_admin_unread(service_context& context, std::string_view community_id)
{
    context.events().to_group(admin_group(community_id), "InboxAdminUnreadChanged",
                              nlohmann::json::array({community_id, store::inbox_store{context.db()}.unread_by_admin(community_id)}));
}

// An administrator's message reaches the member live, with an unread signal and a notification.
// A reply also reaches the administrators' group, so other administrators see it at once.
nlohmann::json deliver_to_member(service_context& context, const store::inbox_thread_record& thread,
                                 const store::inbox_message_record& message, bool broadcast)
{
    const auto json = inbox_message_json(context, thread, message);
    std::vector<std::string> groups{thread_group(thread.id)};
    // Broadcasts skip the administrators' group, so each broadcast copy does not echo back to the
    // administrators once per member.
    if (!broadcast) groups.push_back(admin_group(thread.community_id));
    context.events().to_audience(groups, {thread.member_id},
                                 broadcast ? "InboxBroadcastReceived" : "InboxMessageReceived",
                                 nlohmann::json::array({json}));
    // The member also gets an unread signal naming the community and thread, on top of the message
    // itself.
    context.events().to_user(thread.member_id, "InboxMemberUnreadChanged",
                             nlohmann::json::array({thread.community_id, thread.id}));
    notify(context, thread.member_id, thread, message, broadcast ? " (Broadcast)" : "");
    return json;
}

int read_positive(const api_request& request, std::string_view name, int fallback, int max)
{
    const auto text = query_parameter(request, name);
    // A missing or empty parameter gives the fallback.
    if (!text || text->empty()) return fallback;
    int value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must parse as a number of at least 1: "abc", "5x" and "0" all give 400. For
    // pageSize, "250" is cut down to 100.
    if (result.ec != std::errc{} || result.ptr != text->data() + text->size() || value < 1) {
        throw api_error{400, "The field '" + std::string{name} + "' must be a positive whole number."};
    }
    return std::min(value, max);
}

api_response list_threads(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    store::inbox_filter filter;
    filter.search = trim(query_parameter(route.request, "search").value_or(""));
    // Only the exact text "true" turns on the unread filter.
    filter.unread_only = query_parameter(route.request, "unreadOnly").value_or("") == "true";
    filter.page = read_positive(route.request, "page", 1, 1'000'000);
    filter.page_size = read_positive(route.request, "pageSize", default_thread_page_size, max_thread_page_size);
    store::inbox_store inbox{context.db()};
    const auto page = inbox.list(admin.community.id, filter);
    auto threads = nlohmann::json::array();
    for (const auto& thread : page.threads) threads.push_back(thread_json(context, thread));
    return json_response(200, {{"success", true},
                               {"threads", threads},
                               {"totalCount", page.total_count},
                               {"unreadCount", inbox.unread_by_admin(admin.community.id)}});
}

api_response thread_messages(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    return message_page(context, thread_of(context, admin, route), route);
}

api_response reply(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto thread = thread_of(context, admin, route);
    const auto content = read_text_content(route.request);
    const auto message = store::inbox_store{context.db()}.add_message(thread, admin.caller.user_id, content, false,
                                                                      snippet_of(content), context.now_ms());
    const auto json = deliver_to_member(context, thread, message, false);
    // Re-announced because a reply can change whether the thread counts as unread for the
    // administrators.
    announce_admin_unread(context, thread.community_id);
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response broadcast(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto content = read_text_content(route.request);
    const json_input body{route.request};
    const bool to_all = body.optional_bool("sendToAll").value_or(false);
    std::vector<std::string> recipients;
    if (to_all) {
        for (const auto& member : store::chat_room_store{context.db()}.members(admin.community.id)) {
            // Sending to all reaches everyone below administrator; an explicit list may name any
            // member.
            if (member.role < static_cast<int>(community_role::admin)) recipients.push_back(member.user_id);
        }
    } else {
        const auto& parsed = body.object();
        const auto ids = parsed.find("memberIds");
        // The list must be an array of 1 to 1000 entries; a missing, empty or oversized list gives
        // the same 400.
        if (ids == parsed.end() || !ids->is_array() || ids->empty() || ids->size() > max_broadcast_members) {
            throw api_error{400, "Choose at least one member, or send to all members."};
        }
        for (const auto& id : *ids) {
            // Every entry must be a string naming a current member, or the whole broadcast fails
            // before anything is stored.
            if (!id.is_string() || !context.communities().role_of(admin.community.id, id.get<std::string>())) {
                throw api_error{400, "The field 'memberIds' names someone who is not a member."};
            }
            recipients.push_back(id.get<std::string>());
        }
    }
    store::inbox_store inbox{context.db()};
    std::vector<std::pair<store::inbox_thread_record, store::inbox_message_record>> sent;
    {
        // All threads get the broadcast or none does.
        store::transaction work{context.db()};
        for (const auto& member : recipients) {
            // Members without a thread get one here, inside the same transaction.
            const auto thread = inbox.get_or_create(admin.community.id, member, context.now_ms());
            sent.emplace_back(thread, inbox.add_message(thread, admin.caller.user_id, content, true, snippet_of(content),
                                                        context.now_ms()));
        }
        work.commit();
    }
    // Delivery starts only after the commit, so a failed broadcast pushes nothing to anyone.
    for (const auto& [thread, message] : sent) deliver_to_member(context, thread, message, true);
    return json_response(200, {{"success", true},
                               {"message", "Message sent to " + std::to_string(sent.size()) + " member(s)"},
                               {"sentCount", sent.size()}});
}

api_response mark_admin_read(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto thread = thread_of(context, admin, route);
    // The recount after this shows the administrators' lower unread total.
    store::inbox_store{context.db()}.mark_read_by_admin(thread.id);
    announce_admin_unread(context, thread.community_id);
    return json_response(200, {{"success", true}});
}

api_response thread_for_member(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    const auto user = decode_segment(route.params.at("userId"));
    if (!user || !context.communities().role_of(admin.community.id, *user)) {
        throw api_error{404, "Member not found."};
    }
    // Creates the thread when the member has none yet, so administrators can start a conversation.
    const auto thread = store::inbox_store{context.db()}.get_or_create(admin.community.id, *user, context.now_ms());
    return json_response(200, {{"success", true}, {"thread", thread_json(context, thread)}});
}

api_response unread_count(service_context& context, const route_context& route)
{
    const auto admin = require_admin(context, route);
    return json_response(200, {{"success", true},
                               {"unreadCount", store::inbox_store{context.db()}.unread_by_admin(admin.community.id)}});
}

api_response my_thread(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    const auto thread = store::inbox_store{context.db()}.find_for_member(member.community.id, member.caller.user_id);
    // A member who has never written gets a null thread, not a 404.
    return json_response(200, {{"success", true},
                               {"thread", thread ? thread_json(context, *thread) : nlohmann::json(nullptr)}});
}

api_response my_messages(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    const auto thread = store::inbox_store{context.db()}.find_for_member(member.community.id, member.caller.user_id);
    if (!thread) {
        // The empty answer has the same shape as a real page, so the client needs no special case.
        return json_response(200, {{"success", true}, {"messages", nlohmann::json::array()}, {"hasMore", false},
                                   {"oldestTimestamp", nullptr}});
    }
    return message_page(context, *thread, route);
}

api_response send_my_message(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    const auto content = read_text_content(route.request);
    store::inbox_store inbox{context.db()};
    auto existing = inbox.find_for_member(member.community.id, member.caller.user_id);
    // A closed inbox only stops new threads; a member with an existing thread can keep writing.
    if (!existing && !member.community.support_inbox_enabled) {
        throw api_error{403, "This community's support inbox is closed."};
    }
    const auto thread = existing ? *existing : inbox.get_or_create(member.community.id, member.caller.user_id,
                                                                   context.now_ms());
    const auto message = inbox.add_message(thread, member.caller.user_id, content, false, snippet_of(content),
                                           context.now_ms());
    const auto json = inbox_message_json(context, thread, message);
    // A member's message goes to the thread watchers and the administrators' group, with no users
    // named directly.
    context.events().to_audience({thread_group(thread.id), admin_group(thread.community_id)}, {},
                                 "InboxMessageReceived", nlohmann::json::array({json}));
    for (const auto& admin : administrators(context, thread.community_id)) {
        // An administrator writing in their own member thread is not notified of their own
        // message.
        if (admin != member.caller.user_id) notify(context, admin, thread, message, "");
    }
    announce_admin_unread(context, thread.community_id);
    return json_response(200, {{"success", true}, {"data", json}});
}

api_response mark_my_read(service_context& context, const route_context& route)
{
    const auto member = require_member(context, route);
    store::inbox_store inbox{context.db()};
    // With no thread there is nothing to mark, and the call still succeeds.
    if (const auto thread = inbox.find_for_member(member.community.id, member.caller.user_id)) {
        inbox.mark_read_by_member(thread->id);
    }
    return json_response(200, {{"success", true}});
}

}  // namespace

void add_inbox_routes(router& routes, const context_ptr& context)
{
    const auto bind = [&](auto handler) {
        return [context, handler](const route_context& route) { return handler(*context, route); };
    };
    const std::string base = "/api/community/{communityId}/inbox";
    // Literal segments are registered before the {threadId} patterns so they win.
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
