/*
 * Builds the JSON records the client receives for community support inbox threads and messages,
 * names the hub groups that carry updates for one thread or for a community's administrators, and
 * stores inbox notifications. Message records and notifications carry the same derived room id,
 * built from the thread's community and member, so the client can file them together. Thread
 * history reads one page from the inbox store, turns each message into a record and hands back the
 * first message's time as the cursor.
 */
#include "messaging/inbox_views.hpp"

#include "common/views.hpp"
#include "messaging/channel_messages.hpp"
#include "messaging/message_views.hpp"
#include "messaging/notification_store.hpp"

namespace cloverhub::api {

namespace {

// How much of a message the thread list and notifications quote.
constexpr std::size_t snippet_characters = 80;

// The client files inbox messages and their notifications under this room id.
std::string inbox_room_id(const store::inbox_thread_record& thread)
{
    // For community c1 and member m7 the id is inbox_c1_m7; it is computed here, not stored.
    return "inbox_" + thread.community_id + "_" + thread.member_id;
}

}  // namespace

std::string thread_group(std::string_view thread_id)
{
    return "inbox-thread:" + std::string{thread_id};
}

std::string admin_group(std::string_view community_id)
{
    return "inbox-admin:" + std::string{community_id};
}

std::string inbox_snippet(std::string_view text)
{
    return shortened(text, snippet_characters);
}

nlohmann::json thread_json(service_context& context, const store::inbox_thread_record& thread)
{
    // A missing last-message time or snippet is sent as JSON null rather than left out, so both
    // keys are always present.
    return {{"id", thread.id},
            {"communityId", thread.community_id},
            {"member", person_json(context, thread.member_id)},
            {"isReadByAdmin", thread.is_read_by_admin},
            {"isReadByMember", thread.is_read_by_member},
            {"lastMessageAt",
             thread.last_message_at ? nlohmann::json(iso_time(*thread.last_message_at)) : nlohmann::json(nullptr)},
            {"lastMessageSnippet",
             thread.last_message_snippet ? nlohmann::json(*thread.last_message_snippet) : nlohmann::json(nullptr)}};
}

nlohmann::json inbox_message_json(service_context& context, const store::inbox_thread_record& thread,
                                  const store::inbox_message_record& message)
{
    // When role_of finds no role for the author in the thread's community, the record shows the
    // member role.
    const auto role = store::community_store{context.db()}
                          .role_of(thread.community_id, message.author_id)
                          .value_or(store::community_role::member);
    return {{"id", message.id},
            {"threadId", thread.id},
            {"chatRoomId", inbox_room_id(thread)},
            {"communityId", thread.community_id},
            {"author", author_json(context, message.author_id, static_cast<int>(role))},
            {"content", message.content},
            {"isBroadcast", message.is_broadcast},
            {"createdAt", iso_time(message.created_at)}};
}

api_response thread_history(service_context& context, const store::inbox_thread_record& thread,
                            const route_context& route)
{
    const auto request = read_page_request(route.request);
    const auto [messages, has_more] =
        store::inbox_store{context.db()}.page(thread.id, request.before_ms, request.page_size);
    auto list = nlohmann::json::array();
    for (const auto& message : messages) list.push_back(inbox_message_json(context, thread, message));
    // An empty page hands back no cursor; otherwise the creation time of the first message in the
    // list is passed as the cursor.
    return history_answer(std::move(list), has_more,
                          messages.empty() ? std::nullopt : std::optional{messages.front().created_at});
}

void notify_inbox(service_context& context, std::string_view user_id, const store::inbox_thread_record& thread,
                  const store::inbox_message_record& message, std::string_view title_suffix)
{
    auto notice = notification_by(context, message.author_id, "inbox",
                                  display_name(context, message.author_id) + std::string{title_suffix},
                                  inbox_snippet(message.content));
    // The room, community and message ids are set after notification_by builds the notice, so the
    // stored notification points at this message in the inbox room.
    notice.room_id = inbox_room_id(thread);
    notice.community_id = thread.community_id;
    notice.message_id = message.id;
    store::notification_store{context.db()}.add(user_id, notice, context.now_ms());
}

}  // namespace cloverhub::api
