/*
 * Frames and parses the JSON hub protocol's text records. Incoming text is split into records with
 * take_records. The first record is checked as a handshake, and later ones are parsed into
 * client_message values. The builders produce framed replies, invocations, pings and closes, each
 * ending in record_separator.
 */
#include "hub/hub_protocol.hpp"

namespace cloverhub::hub {

namespace {

// An indent of -1 gives compact output, and false leaves non-ASCII characters unescaped.
std::string framed(const nlohmann::json& value)
{
    // Replacing invalid UTF-8 keeps one bad string from a client from failing a whole broadcast.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + record_separator;
}

std::expected<nlohmann::json, std::string> parse_object(std::string_view record)
{
    // Parsing without exceptions marks bad JSON as discarded instead of throwing.
    auto value = nlohmann::json::parse(record, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::unexpected(std::string("message is not a JSON object"));
    return value;
}

}  // namespace

std::vector<std::string> take_records(std::string& buffer)
{
    std::vector<std::string> records;
    std::size_t start = 0;
    // For "a", separator, "b", separator, "c" this returns "a" and "b" and leaves "c" to wait for
    // more text. Adjacent separators yield an empty record. With no separator nothing is taken and
    // the buffer is unchanged.
    for (auto end = buffer.find(record_separator); end != std::string::npos;
         end = buffer.find(record_separator, start)) {
        records.emplace_back(buffer, start, end - start);
        start = end + 1;
    }
    buffer.erase(0, start);
    return records;
}

std::expected<void, std::string> check_handshake(std::string_view record)
{
    const auto value = parse_object(record);
    if (!value) return std::unexpected(value.error());
    const auto protocol = value->find("protocol");
    const auto version = value->find("version");
    if (protocol == value->end() || !protocol->is_string() || version == value->end() ||
        !version->is_number_integer()) {
        return std::unexpected(std::string("handshake needs a protocol name and an integer version"));
    }
    if (protocol->get<std::string>() != protocol_name) {
        return std::unexpected("protocol '" + protocol->get<std::string>() + "' is not supported");
    }
    if (version->get<long long>() != protocol_version) {
        return std::unexpected("protocol version " + std::to_string(version->get<long long>()) + " is not supported");
    }
    return {};
}

std::string handshake_response(const std::optional<std::string>& error)
{
    // A successful handshake answer is an empty JSON object; a refused one carries only an error
    // field.
    return error ? framed({{"error", *error}}) : framed(nlohmann::json::object());
}

std::expected<client_message, std::string> parse_client_message(std::string_view record)
{
    const auto value = parse_object(record);
    if (!value) return std::unexpected(value.error());
    const auto type = value->find("type");
    if (type == value->end() || !type->is_number_integer()) return std::unexpected(std::string("message has no type"));
    const auto number = type->get<long long>();
    // 1 to 7 are exactly the values of message_type, so the cast below always lands on a named
    // value.
    if (number < 1 || number > 7) return std::unexpected("unknown message type " + std::to_string(number));

    client_message message;
    message.type = static_cast<message_type>(number);
    // Non-invocation messages keep only their type; target, id and arguments are not read.
    if (message.type != message_type::invocation) return message;

    const auto target = value->find("target");
    if (target == value->end() || !target->is_string() || target->get_ref<const std::string&>().empty()) {
        return std::unexpected(std::string("invocation has no target"));
    }
    message.target = target->get<std::string>();
    // A missing invocationId leaves it empty, which marks a fire-and-forget send; a present one
    // must be a string.
    if (const auto id = value->find("invocationId"); id != value->end()) {
        if (!id->is_string()) return std::unexpected(std::string("invocationId must be a string"));
        message.invocation_id = id->get<std::string>();
    }
    // Without an arguments field the message keeps its default empty array.
    if (const auto arguments = value->find("arguments"); arguments != value->end()) {
        if (!arguments->is_array()) return std::unexpected(std::string("arguments must be an array"));
        message.arguments = *arguments;
    }
    return message;
}

std::string completion_message(std::string_view invocation_id, const std::optional<std::string>& error)
{
    nlohmann::json value{{"type", static_cast<int>(message_type::completion)}, {"invocationId", invocation_id}};
    // Leaving out the error field tells the client the invocation succeeded.
    if (error) value["error"] = *error;
    return framed(value);
}

std::string invocation_message(std::string_view target, const nlohmann::json& arguments)
{
    return framed({{"type", static_cast<int>(message_type::invocation)}, {"target", target}, {"arguments", arguments}});
}

std::string ping_message()
{
    return framed({{"type", static_cast<int>(message_type::ping)}});
}

std::string close_message(const std::optional<std::string>& error, bool allow_reconnect)
{
    nlohmann::json value{{"type", static_cast<int>(message_type::close)}, {"allowReconnect", allow_reconnect}};
    if (error) value["error"] = *error;
    return framed(value);
}

}  // namespace cloverhub::hub
