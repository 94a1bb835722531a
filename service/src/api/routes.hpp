#pragma once

#include "router.hpp"
#include "service_context.hpp"

#include <memory>

// Registration of the API endpoints, one function per resource family. Every
// handler keeps the context alive through its own shared pointer.
namespace cloverhub::api {

/// Returns a function that turns a handler of (service_context&, const route_context&) into a
/// route handler, which holds its own reference to the context.
[[nodiscard]] inline auto context_binder(std::shared_ptr<service_context> context)
{
    return [context = std::move(context)](auto handler) -> route_handler {
        return [context, handler](const route_context& route) { return handler(*context, route); };
    };
}

/// Registers every API endpoint under /api.
void add_api_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Sign-in, registration, tokens and account recovery under /api/auth.
void add_auth_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The signed-in user's profile, sessions and account under /api/user.
void add_user_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Communities under /api/community.
void add_community_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Image uploads of users and communities, and serving them back under /uploads.
void add_upload_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Chat rooms and their groups as administrators arrange them.
void add_chat_room_routes(router& routes, const std::shared_ptr<service_context>& context);

/// What members see of chat rooms: the sidebar, unread marks, member lists and notification switches.
void add_chat_room_member_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Messages of chat rooms: history, sending, edits, deletions, reactions and attachments.
void add_chat_message_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Direct-message conversations under /api/dm.
void add_dm_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The signed-in user's notifications under /api/notifications.
void add_notification_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Community support inboxes: members' threads with the administrators, and broadcasts.
void add_inbox_routes(router& routes, const std::shared_ptr<service_context>& context);

/// Public profiles, follows, blocks, reports and e-mail preferences.
void add_social_routes(router& routes, const std::shared_ptr<service_context>& context);

/// The development mail reader, when enabled.
void add_dev_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::api
