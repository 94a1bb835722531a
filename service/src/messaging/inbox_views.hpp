#pragma once

#include "api_message.hpp"
#include "messaging/inbox_store.hpp"
#include "router.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// JSON shapes, hub groups and notifications of the community support inboxes.
namespace cloverhub::api {

/// The hub group of one inbox thread.
[[nodiscard]] std::string thread_group(std::string_view thread_id);

/// The hub group of a community's inbox administrators.
[[nodiscard]] std::string admin_group(std::string_view community_id);

/// How the thread list and notifications quote a message's text.
[[nodiscard]] std::string inbox_snippet(std::string_view text);

/// The `InboxThread` record.
[[nodiscard]] nlohmann::json thread_json(service_context& context, const store::inbox_thread_record& thread);

/// The `InboxMessage` record.
[[nodiscard]] nlohmann::json inbox_message_json(service_context& context, const store::inbox_thread_record& thread,
                                                const store::inbox_message_record& message);

/// The answer to a thread's history request, paged by the request's `before` and `pageSize`.
[[nodiscard]] api_response thread_history(service_context& context, const store::inbox_thread_record& thread,
                                          const route_context& route);

/// Stores an "inbox" notification about the message for the user; the title is the author's name
/// followed by title_suffix.
void notify_inbox(service_context& context, std::string_view user_id, const store::inbox_thread_record& thread,
                  const store::inbox_message_record& message, std::string_view title_suffix);

}  // namespace cloverhub::api
