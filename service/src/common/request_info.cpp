/*
 * Reads query parameters and path segments from the request, percent-decoding them, and derives
 * session details from the User-Agent header and the peer address. query_parameter walks the query
 * pair by pair and decodes each key before comparing it, so an escaped key still matches its plain
 * name. positive_query_parameter and decode_segment build on the same decoder. describe_origin and
 * from_loopback read only the header and the peer address.
 */
#include "common/request_info.hpp"

#include "common/api_error.hpp"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <charconv>

namespace cloverhub::api {

namespace {

// Gives the digit's value, 0 to 15, or -1 for any character that is not a hexadecimal digit.
int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // An escape needs two characters after the '%', so a trailing "%4" yields nothing
            // instead of a partial byte.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // For example "%2F" gives 2*16+15 = 47.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plus_is_space) {
            decoded += ' ';
        } else {
            decoded += c;
        }
    }
    // A NUL produced by "%00" rejects the whole text, so a decoded value never holds one.
    if (decoded.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return decoded;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::optional<std::string> browser_of(std::string_view agent)
{
    // The order matters because agents name several engines: an agent with "Edg/" also carries
    // "Chrome/" and "Safari/", so the more specific tokens are tested first.
    if (contains(agent, "Edg/")) return "Edge";
    if (contains(agent, "OPR/")) return "Opera";
    if (contains(agent, "Firefox/")) return "Firefox";
    if (contains(agent, "Chrome/") || contains(agent, "Chromium/")) return "Chrome";
    if (contains(agent, "Safari/") && contains(agent, "Version/")) return "Safari";
    // Any other WebKit agent, one without the browser tokens above, gets the desktop label.
    if (contains(agent, "AppleWebKit/")) return "Cloverhub Desktop";
    return std::nullopt;
}

std::optional<std::string> system_of(std::string_view agent)
{
    // Android agents also carry "Linux", and iPhone agents carry "Mac OS X", so these are tested
    // before the desktop systems.
    if (contains(agent, "Android")) return "Android";
    if (contains(agent, "iPhone") || contains(agent, "iPad")) return "iOS";
    if (contains(agent, "Windows")) return "Windows";
    if (contains(agent, "Mac OS X") || contains(agent, "Macintosh")) return "macOS";
    if (contains(agent, "Linux")) return "Linux";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> query_parameter(const api_request& request, std::string_view name)
{
    const std::string_view target{request.target};
    const auto question = target.find('?');
    if (question == std::string_view::npos) {
        return std::nullopt;
    }
    auto query = target.substr(question + 1);
    // Pairs are split on '&'. A pair without '=' matches with an empty value, and the first
    // matching pair wins.
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto pair = query.substr(0, amp);
        const auto equals = pair.find('=');
        // A key that fails to decode is skipped. A matched value that fails to decode makes the
        // result nothing.
        const auto key = percent_decode(pair.substr(0, equals), true);
        if (key && *key == name) {
            return percent_decode(equals == std::string_view::npos ? "" : pair.substr(equals + 1), true);
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

int positive_query_parameter(const api_request& request, std::string_view name, int fallback, int max)
{
    const auto text = query_parameter(request, name);
    // An empty value, as in "?page=", takes the fallback.
    if (!text || text->empty()) return fallback;
    int value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars must consume the whole text, so "5x" is refused, overflow sets ec, and "-3" fails
    // the lower bound. For example "250" with max 100 returns 100.
    if (result.ec != std::errc{} || result.ptr != text->data() + text->size() || value < 1) {
        throw api_error{400, "The field '" + std::string{name} + "' must be a positive whole number."};
    }
    return std::min(value, max);
}

std::optional<std::string> decode_segment(std::string_view segment)
{
    // Path segments keep '+' as a literal plus, unlike query values.
    return percent_decode(segment, false);
}

store::session_origin describe_origin(const api_request& request)
{
    store::session_origin origin;
    if (const auto agent = request.header("User-Agent")) {
        origin.browser = browser_of(*agent);
        origin.operating_system = system_of(*agent);
    }
    if (!request.remote_address.empty()) {
        origin.ip_address = request.remote_address;
    }
    return origin;
}

bool from_loopback(const api_request& request)
{
    boost::system::error_code error;
    // An address that does not parse, an empty one included, counts as not loopback.
    auto address = boost::asio::ip::make_address(request.remote_address, error);
    if (error) {
        return false;
    }
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    }
    return address.is_loopback();
}

}  // namespace cloverhub::api
