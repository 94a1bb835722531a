#include "messaging/room_access.hpp"

namespace cloverhub::api {

room_permission room_permission_for(const store::chat_room_record& room, std::optional<store::community_role> role)
{
    room_permission permission{role, false, false};
    if (!role) {
        return permission;
    }
    if (*role >= store::community_role::admin) {
        permission.can_read = permission.can_write = true;
        return permission;
    }
    // The service keeps no subscriptions to single plans yet, so a paid membership stands for
    // holding one of the room's plans.
    permission.can_read = room.is_active && (room.is_free || *role >= store::community_role::paid_member);
    permission.can_write = permission.can_read && !room.is_admin_only;
    return permission;
}

room_permission room_permission_for(service_context& context, const store::chat_room_record& room,
                                    std::string_view user_id)
{
    return room_permission_for(room, store::community_store{context.db()}.role_of(room.community_id, user_id));
}

}  // namespace cloverhub::api
