/*
 * Answers CORS for the service. Origins are checked by exact match against a fixed list, and
 * decorate adds the credentialed allow headers to a response. preflight combines both with the
 * allowed methods, the requested or default headers and a cache age.
 */
#include "cors_policy.hpp"

#include "limits.hpp"

#include <algorithm>

namespace cloverhub {

namespace {

constexpr std::string_view allowed_methods = "GET, POST, PUT, PATCH, DELETE, OPTIONS";
constexpr std::string_view default_allowed_headers = "Authorization, Content-Type";

bool is_token_char(char c)
{
    // Matches the token characters of HTTP field names: letters, digits and the symbols listed
    // below.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view{"!#$%&'*+-.^_`|~"}.find(c) != std::string_view::npos;
}

// The requested header list is echoed back, so it is only trusted when it is a
// plain comma-separated list of header names; anything else could smuggle
// arbitrary text into our response headers.
bool is_header_name_list(std::string_view value)
{
    // A list that is empty or holds only commas and spaces has no name and falls back to the
    // defaults. "X-Trace, Content-Type" passes, while any CR, LF or colon makes the whole value
    // fail.
    const bool has_name = std::ranges::any_of(value, is_token_char);
    const bool only_list_chars =
        std::ranges::all_of(value, [](char c) { return is_token_char(c) || c == ',' || c == ' ' || c == '\t'; });
    return has_name && only_list_chars;
}

}  // namespace

cors_policy::cors_policy(std::vector<std::string> allowed_origins) : allowed_origins_(std::move(allowed_origins))
{
}

bool cors_policy::allows(std::string_view origin) const
{
    return std::ranges::find(allowed_origins_, origin) != allowed_origins_.end();
}

void cors_policy::decorate(api_response& response, std::string_view origin) const
{
    // The origin is echoed rather than "*" because browsers reject a wildcard when credentials are
    // allowed, and Vary tells caches that the answer depends on Origin. decorate does not call
    // allows itself.
    response.set_header("Access-Control-Allow-Origin", std::string{origin});
    response.set_header("Access-Control-Allow-Credentials", "true");
    response.set_header("Vary", "Origin");
}

api_response cors_policy::preflight(const api_request& request, std::string_view origin) const
{
    // A refused origin gets no CORS headers at all, so the browser blocks the real request.
    if (!allows(origin)) {
        return error_response(403, "Origin not allowed");
    }
    auto response = empty_response(204);
    decorate(response, origin);
    response.set_header("Access-Control-Allow-Methods", std::string{allowed_methods});
    const auto requested = request.header("Access-Control-Request-Headers");
    response.set_header(
        "Access-Control-Allow-Headers",
        std::string{requested && is_header_name_list(*requested) ? *requested : default_allowed_headers});
    response.set_header("Access-Control-Max-Age", std::to_string(limits::cors_preflight_max_age.count()));
    return response;
}

}  // namespace cloverhub
