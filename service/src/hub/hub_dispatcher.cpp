/*
 * Turns one client invocation into group changes and outgoing frames. dispatch finds the target in
 * a fixed method table, checks for a single id argument and builds the group's registry name. It
 * then joins after asking the directory for access, leaves, or queues a typing event for the
 * group's other members. The caller gets a completion for the calling connection when the message
 * carried an invocation id, plus any group deliveries to send.
 */
#include "hub/hub_dispatcher.hpp"

#include <array>

namespace cloverhub::hub {

namespace {

enum class action { join, leave, typing };

struct hub_method {
    std::string_view name;
    action what;
    group_kind kind;
    // Typing events name the place they happened in, so a client with several views open
    // could tell them apart.
    std::string_view place_field;
};

// Names are unique, so at most one entry matches a target. Each kind has a join and a leave, and
// only rooms and DM conversations have a typing method.
constexpr std::array<hub_method, 12> methods{{
    {"JoinCommunity", action::join, group_kind::community, ""},
    {"LeaveCommunity", action::leave, group_kind::community, ""},
    {"JoinRoom", action::join, group_kind::room, ""},
    {"LeaveRoom", action::leave, group_kind::room, ""},
    {"SendTyping", action::typing, group_kind::room, "roomId"},
    {"JoinDmConversation", action::join, group_kind::dm_conversation, ""},
    {"LeaveDmConversation", action::leave, group_kind::dm_conversation, ""},
    {"SendDmTyping", action::typing, group_kind::dm_conversation, "conversationId"},
    {"JoinInboxThread", action::join, group_kind::inbox_thread, ""},
    {"LeaveInboxThread", action::leave, group_kind::inbox_thread, ""},
    {"JoinInboxAdmin", action::join, group_kind::inbox_admin, ""},
    {"LeaveInboxAdmin", action::leave, group_kind::inbox_admin, ""},
}};

// Indexed by group_kind.
constexpr std::array<std::string_view, 5> group_prefixes{"community:", "room:", "dm:", "inbox-thread:", "inbox-admin:"};

// Ids are GUIDs or slugs; anything longer is not an id and is refused before it reaches the store.
constexpr std::size_t max_id_length = 128;

}  // namespace

std::string group_name(group_kind kind, std::string_view id)
{
    // The prefix is picked by the kind's enum value, so group_prefixes must stay in group_kind's
    // order; room and "abc" give "room:abc".
    return std::string(group_prefixes[static_cast<std::size_t>(kind)]) + std::string(id);
}

std::optional<group_place> parse_group_name(std::string_view name)
{
    for (std::size_t kind = 0; kind < group_prefixes.size(); ++kind) {
        // No prefix begins another, so at most one matches. A bare prefix such as "room:" with no
        // id after it yields nothing.
        if (name.starts_with(group_prefixes[kind]) && name.size() > group_prefixes[kind].size()) {
            return group_place{static_cast<group_kind>(kind), std::string(name.substr(group_prefixes[kind].size()))};
        }
    }
    return std::nullopt;
}

dispatch_result hub_dispatcher::dispatch(const std::string& connection_id, const client_message& message)
{
    dispatch_result result;
    const auto answer = [&](const std::optional<std::string>& error) {
        // A fire-and-forget send gets no completion, errors included.
        if (message.invocation_id) result.reply = completion_message(*message.invocation_id, error);
    };
    // Other message types, pings included, produce neither a reply nor a delivery.
    if (message.type != message_type::invocation) return result;

    const hub_method* method = nullptr;
    for (const auto& candidate : methods) {
        if (candidate.name == message.target) method = &candidate;
    }
    if (!method) {
        answer("Unknown hub method '" + message.target + "'");
        return result;
    }
    // The single argument must be a string of 1 to 128 characters.
    if (message.arguments.size() != 1 || !message.arguments[0].is_string() ||
        message.arguments[0].get_ref<const std::string&>().empty() ||
        message.arguments[0].get_ref<const std::string&>().size() > max_id_length) {
        answer(std::string(method->name) + " takes one id");
        return result;
    }
    const auto& id = message.arguments[0].get_ref<const std::string&>();
    const auto group = group_name(method->kind, id);
    // The user comes from the registry, so the directory is always asked about the connection's
    // own user.
    const auto user_id = groups_.user_of(connection_id);

    switch (method->what) {
        case action::join:
            if (!directory_.may_join(user_id, method->kind, id)) {
                answer("You do not have access to this group");
                return result;
            }
            groups_.add_to_group(connection_id, group);
            break;
        // Leaving needs no access check and reports success even when the connection was not in
        // the group.
        case action::leave: groups_.remove_from_group(connection_id, group); break;
        case action::typing:
            // Only a connection that joined the group, and may still read it, may speak in it.
            if (!groups_.in_group(connection_id, group) || !directory_.may_join(user_id, method->kind, id)) {
                answer("Join the conversation before sending typing signals");
                return result;
            }
            // For SendTyping in room "r1" the event's one argument is {"userId", "firstName",
            // "roomId": "r1"}, delivered to the room's group except the sender.
            nlohmann::json typing{{"userId", user_id}, {"firstName", directory_.first_name(user_id)}};
            typing[std::string(method->place_field)] = id;
            result.deliveries.push_back(
                {group, connection_id, invocation_message("UserTyping", nlohmann::json::array({typing}))});
            break;
    }
    // Reached only after a successful action; the completion, if any, carries no error.
    answer(std::nullopt);
    return result;
}

}  // namespace cloverhub::hub
