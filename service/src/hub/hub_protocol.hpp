#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The JSON hub protocol's text framing and messages, without any transport.
namespace cloverhub::hub {

/// Ends every record of the JSON hub protocol.
inline constexpr char record_separator = '\x1e';

/// The only hub protocol and version the service speaks.
inline constexpr std::string_view protocol_name = "json";
inline constexpr int protocol_version = 1;

/// Message types of the hub protocol.
enum class message_type {
    invocation = 1,
    stream_item = 2,
    completion = 3,
    stream_invocation = 4,
    cancel_invocation = 5,
    ping = 6,
    close = 7,
};

/// A message received from a client, reduced to what the service acts on.
struct client_message {
    /// The message's type.
    message_type type = message_type::ping;
    /// Set for invocations that expect a completion; absent for fire-and-forget sends.
    std::optional<std::string> invocation_id;
    /// Hub method name of an invocation.
    std::string target;
    /// Arguments of an invocation, always an array.
    nlohmann::json arguments = nlohmann::json::array();
};

/// Removes every complete record from the front of buffer and returns them without separators.
std::vector<std::string> take_records(std::string& buffer);

/// Checks a handshake request; the error text is what the client is told.
std::expected<void, std::string> check_handshake(std::string_view record);

/// The handshake answer: success, or the reason the handshake is refused.
std::string handshake_response(const std::optional<std::string>& error);

/// Parses one record sent by a client after the handshake.
std::expected<client_message, std::string> parse_client_message(std::string_view record);

/// A completion for an invocation, with an error text when it failed.
std::string completion_message(std::string_view invocation_id, const std::optional<std::string>& error);

/// A server-to-client invocation of a client method (no completion expected); arguments is
/// an array (build it with nlohmann::json::array, since a braced single object is not one).
std::string invocation_message(std::string_view target, const nlohmann::json& arguments);

/// A keep-alive ping.
std::string ping_message();

/// A close message, with the reason and whether the client may reconnect.
std::string close_message(const std::optional<std::string>& error, bool allow_reconnect);

}  // namespace cloverhub::hub
