#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Transport-independent request and response types. Request handling works on
// these instead of Beast messages so that it can be tested without sockets and
// so that only the connection code needs the Beast headers.
namespace cloverhub {

/// One header field as a name and a value.
using header_field = std::pair<std::string, std::string>;

/// Returns true if two header names are equal, ignoring ASCII case.
bool header_name_equals(std::string_view a, std::string_view b);

/// An HTTP request as the request handler sees it.
struct api_request {
    /// Method exactly as sent, e.g. "GET"; methods are case-sensitive.
    std::string method;
    /// Request target as sent, including any query string.
    std::string target;
    /// Header fields in the order they arrived.
    std::vector<header_field> headers;
    /// Complete request body, already bounded by the body limit.
    std::string body;
    /// Peer IP address as text; empty when unknown.
    std::string remote_address;

    /// Returns the value of the first header with this name, if there is one.
    [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
    /// Returns the target without its query string.
    [[nodiscard]] std::string_view path() const;
};

/// An HTTP response as the request handler produces it.
struct api_response {
    /// Numeric status code.
    unsigned status = 200;
    /// Header fields; Content-Length and Connection are added by the connection code.
    std::vector<header_field> headers;
    /// Response body.
    std::string body;

    /// Returns the value of the first header with this name, if there is one.
    [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
    /// Replaces the header with this name, or adds it if it is missing.
    void set_header(std::string_view name, std::string value);
};

/// Builds a response whose body is the serialized JSON value.
[[nodiscard]] api_response json_response(unsigned status, const nlohmann::json& body);

/// Builds the {"success":false,"message":...} response that every error uses.
[[nodiscard]] api_response error_response(unsigned status, std::string_view message);

/// Builds a response with no body, e.g. for 204.
[[nodiscard]] api_response empty_response(unsigned status);

}  // namespace cloverhub
