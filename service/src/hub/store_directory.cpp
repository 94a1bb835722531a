#include "hub/store_directory.hpp"

#include "account/user_store.hpp"
#include "community/community_store.hpp"
#include "messaging/chat_room_store.hpp"
#include "messaging/dm_store.hpp"
#include "messaging/inbox_store.hpp"
#include "messaging/room_access.hpp"

namespace cloverhub::hub {

namespace {

bool is_conversation_participant(service_context& context, std::string_view user_id, std::string_view id)
{
    const auto conversation = store::dm_store{context.db()}.find(id);
    return conversation && conversation->has(user_id);
}

// A thread is read by its member and by the community's administrators.
bool may_read_inbox_thread(service_context& context, std::string_view user_id, std::string_view id)
{
    const auto thread = store::inbox_store{context.db()}.find(id);
    if (!thread) return false;
    if (thread->member_id == user_id) return true;
    const auto role = store::community_store{context.db()}.role_of(thread->community_id, user_id);
    return role && *role >= store::community_role::admin;
}

}  // namespace

bool store_directory::may_join(std::string_view user_id, group_kind kind, std::string_view id) {
    switch (kind) {
        case group_kind::community:
        case group_kind::inbox_admin: {
            const auto community = store::community_store{context_.db()}.find(id);
            if (!community) return false;
            const auto role = store::community_store{context_.db()}.role_of(community->id, user_id);
            if (!role) return false;
            return kind == group_kind::community || *role >= store::community_role::admin;
        }
        case group_kind::room: {
            const auto room = store::chat_room_store{context_.db()}.find(id);
            return room && api::room_permission_for(context_, *room, user_id).can_read;
        }
        case group_kind::dm_conversation:
            return is_conversation_participant(context_, user_id, id);
        case group_kind::inbox_thread:
            return may_read_inbox_thread(context_, user_id, id);
    }
    return false;
}

std::string store_directory::first_name(std::string_view user_id) {
    const auto user = store::user_store{context_.db()}.find_by_id(user_id);
    return user ? user->first_name : std::string{};
}

std::vector<std::string> store_directory::communities_of(std::string_view user_id) {
    std::vector<std::string> ids;
    for (const auto& membership : store::community_store{context_.db()}.for_member(user_id)) ids.push_back(membership.community.id);
    return ids;
}

}  // namespace cloverhub::hub
