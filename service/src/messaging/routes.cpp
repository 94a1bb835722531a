#include "messaging/routes.hpp"

namespace cloverhub::messaging {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_chat_room_routes(routes, context);
    api::add_chat_room_member_routes(routes, context);
    api::add_chat_message_routes(routes, context);
    api::add_dm_routes(routes, context);
    api::add_notification_routes(routes, context);
    api::add_inbox_routes(routes, context);
}

}  // namespace cloverhub::messaging
