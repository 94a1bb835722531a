#pragma once

#include "common/route_binding.hpp"

#include <memory>

namespace cloverhub::api {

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

}  // namespace cloverhub::api

namespace cloverhub::messaging {

/// Registers every messaging endpoint: chat rooms, direct messages, inboxes and notifications.
void register_routes(router& routes, const std::shared_ptr<service_context>& context);

}  // namespace cloverhub::messaging
