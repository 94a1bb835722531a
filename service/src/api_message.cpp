/*
 * Implements the helpers behind the transport-independent request and response types:
 * case-insensitive header lookup shared by requests and responses, splitting the path from the
 * target, replacing response headers, and building JSON, error and bodyless responses. Both
 * header() methods go through find_header, which stops at the first match, so when a name repeats
 * only its earliest value is returned.
 */
#include "api_message.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace cloverhub {

namespace {

char ascii_lower(char c)
{
    // Only the ASCII letters A to Z are folded, whatever the locale; every other byte is compared
    // as it is.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::string_view> find_header(const std::vector<header_field>& headers, std::string_view name)
{
    const auto it = std::ranges::find_if(
        headers, [name](const header_field& field) { return header_name_equals(field.first, name); });
    if (it == headers.end()) {
        return std::nullopt;
    }
    return std::string_view{it->second};
}

}  // namespace

bool header_name_equals(std::string_view a, std::string_view b)
{
    // std::ranges::equal also compares the lengths, so "Host" and "Hosts" are never equal even
    // though one is a prefix of the other.
    return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::optional<std::string_view> api_request::header(std::string_view name) const
{
    return find_header(headers, name);
}

std::string_view api_request::path() const
{
    const std::string_view whole{target};
    // With no '?', find returns npos and substr keeps the whole target; "/a?b=1" gives "/a" and
    // "/a" stays "/a".
    return whole.substr(0, whole.find('?'));
}

std::optional<std::string_view> api_response::header(std::string_view name) const
{
    return find_header(headers, name);
}

void api_response::set_header(std::string_view name, std::string value)
{
    // Only the first header with a matching name is replaced; any later fields with the same name
    // stay as they are.
    const auto it = std::ranges::find_if(
        headers, [name](const header_field& field) { return header_name_equals(field.first, name); });
    if (it != headers.end()) {
        it->second = std::move(value);
    } else {
        headers.emplace_back(std::string{name}, std::move(value));
    }
}

api_response json_response(unsigned status, const nlohmann::json& body)
{
    api_response response;
    response.status = status;
    response.set_header("Content-Type", "application/json");
    response.body = body.dump();
    return response;
}

api_response error_response(unsigned status, std::string_view message)
{
    return json_response(status, {{"success", false}, {"message", message}});
}

api_response empty_response(unsigned status)
{
    api_response response;
    response.status = status;
    return response;
}

}  // namespace cloverhub
