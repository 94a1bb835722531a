/*
 * Registers each messaging route group on the router and subscribes message videos to the video
 * host's state changes. That way a video that finishes processing later updates and re-announces
 * its message.
 */
#include "messaging/routes.hpp"

#include "messaging/video_attachments.hpp"

namespace cloverhub::messaging {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_chat_room_routes(routes, context);
    api::add_chat_room_member_routes(routes, context);
    api::add_chat_message_routes(routes, context);
    api::add_dm_routes(routes, context);
    api::add_notification_routes(routes, context);
    api::add_inbox_routes(routes, context);
    video::on_state_change(api::message_video_kind, api::message_video_changed);
}

}  // namespace cloverhub::messaging
