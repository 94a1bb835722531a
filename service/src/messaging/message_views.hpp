#pragma once

#include "api_message.hpp"
#include "messaging/chat_room_store.hpp"
#include "messaging/message_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// JSON shapes and text rules shared by chat rooms, direct messages, the inbox and notifications.
namespace cloverhub::api {

/// Reads an ISO 8601 time stamp ("2026-01-02T03:04:05.678Z" or with an offset) as milliseconds.
[[nodiscard]] std::optional<std::int64_t> parse_iso_time(std::string_view text);

/// Returns the number of characters (code points) of UTF-8 text.
[[nodiscard]] std::size_t character_count(std::string_view text);

/// Returns at most max_characters of the text, never cutting a character in two.
[[nodiscard]] std::string character_prefix(std::string_view text, std::size_t max_characters);

/// The `MessageAuthor` of a user, with the given community role; an unknown user reads as "Unknown".
[[nodiscard]] nlohmann::json author_json(service_context& context, std::string_view user_id, int role);

/// The author shape of a user without a role, for people shown outside a community.
[[nodiscard]] nlohmann::json person_json(service_context& context, std::string_view user_id);

/// The user's first and last name separated by a blank, or "Unknown".
[[nodiscard]] std::string display_name(service_context& context, std::string_view user_id);

/// The initials of a name: the first letter of at most two words, upper-cased, or "?".
[[nodiscard]] std::string initials_of(std::string_view name);

/// The `ChatMessage` record. community_id is the room's community, or "dm" for a direct message,
/// and role the author's role in that community.
[[nodiscard]] nlohmann::json message_json(service_context& context, const store::message_record& message,
                                          std::string_view community_id, int role);

/// The `ReactionSummary` list of a message.
[[nodiscard]] nlohmann::json reactions_json(service_context& context, std::string_view message_id);

/// Reads the optional `before` cursor and `pageSize` of a message page request.
struct page_request {
    std::optional<std::int64_t> before_ms;
    int page_size = 0;
};

/// Parses `before` and `pageSize`; throws 400 when either is malformed.
[[nodiscard]] page_request read_page_request(const api_request& request);

}  // namespace cloverhub::api
