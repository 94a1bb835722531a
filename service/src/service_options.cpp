#include "service_options.hpp"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <charconv>
#include <optional>

namespace cloverhub {

namespace {

using parse_error = std::unexpected<std::string>;

std::expected<std::uint16_t, std::string> parse_port(std::string_view text)
{
    unsigned value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value > 65535) {
        return parse_error{"--port needs a number from 0 to 65535, got '" + std::string{text} + "'"};
    }
    return static_cast<std::uint16_t>(value);
}

// A browser sends Origin as "scheme://host[:port]" and nothing more, and we
// compare whole strings, so a value with a path or a trailing slash could never
// match; refusing it at startup saves a puzzling CORS failure later.
std::optional<std::string> origin_problem(std::string_view origin)
{
    const auto separator = origin.find("://");
    if (separator == std::string_view::npos || separator == 0 ||
        separator + 3 == origin.size()) {
        return "must look like scheme://host[:port]";
    }
    const auto authority = origin.substr(separator + 3);
    if (authority.find_first_of("/?#") != std::string_view::npos) {
        return "must not contain a path, query or trailing slash";
    }
    const bool printable = std::ranges::all_of(
        origin, [](char c) { return c > ' ' && c < 0x7f; });
    if (!printable) {
        return "must not contain spaces or control characters";
    }
    return std::nullopt;
}

std::expected<void, std::string> check_address(const service_options& options)
{
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(options.address, error);
    if (error) {
        return parse_error{"--address needs an IP address such as 127.0.0.1 or ::1, got '" +
                           options.address + "'"};
    }
    if (!address.is_loopback() && !options.allow_remote) {
        return parse_error{"--address " + options.address +
                           " is not a loopback address; this development service only "
                           "listens on other addresses with --allow-remote"};
    }
    return {};
}

}  // namespace

std::expected<command_line, std::string>
parse_command_line(std::span<const std::string_view> arguments)
{
    command_line result;
    auto& options = result.options;
    bool origins_given = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto argument = arguments[i];
        if (!argument.starts_with("--")) {
            return parse_error{"unexpected argument '" + std::string{argument} + "'"};
        }

        // Both "--name value" and "--name=value" are accepted.
        const auto equals = argument.find('=');
        const auto name = argument.substr(0, equals);
        std::optional<std::string_view> inline_value;
        if (equals != std::string_view::npos) {
            inline_value = argument.substr(equals + 1);
        }
        const auto take_value = [&]() -> std::expected<std::string_view, std::string> {
            if (inline_value) {
                return *inline_value;
            }
            if (i + 1 >= arguments.size()) {
                return parse_error{std::string{name} + " needs a value"};
            }
            return arguments[++i];
        };

        if (name == "--help" || name == "--allow-remote") {
            if (inline_value) {
                return parse_error{std::string{name} + " takes no value"};
            }
            if (name == "--help") {
                result.show_help = true;
            } else {
                options.allow_remote = true;
            }
            continue;
        }

        if (name != "--address" && name != "--port" && name != "--data-dir" &&
            name != "--allowed-origin") {
            return parse_error{"unknown option '" + std::string{name} + "'"};
        }
        const auto value = take_value();
        if (!value) {
            return parse_error{value.error()};
        }

        if (name == "--address") {
            options.address = std::string{*value};
        } else if (name == "--port") {
            const auto port = parse_port(*value);
            if (!port) {
                return parse_error{port.error()};
            }
            options.port = *port;
        } else if (name == "--data-dir") {
            if (value->empty()) {
                return parse_error{"--data-dir needs a non-empty path"};
            }
            options.data_dir = std::filesystem::path{*value};
        } else {
            if (const auto problem = origin_problem(*value)) {
                return parse_error{"--allowed-origin '" + std::string{*value} + "' " + *problem};
            }
            // The first explicit origin replaces the defaults rather than adding to
            // them, so that a caller can narrow the trusted set.
            if (!origins_given) {
                options.allowed_origins.clear();
                origins_given = true;
            }
            options.allowed_origins.emplace_back(*value);
        }
    }

    if (result.show_help) {
        return result;
    }
    if (const auto checked = check_address(options); !checked) {
        return parse_error{checked.error()};
    }
    return result;
}

std::string usage_text()
{
    return R"(Usage: cloverhub-service [options]

Local development stand-in of the Cloverhub REST service.

Options:
  --address ADDRESS        IP address to listen on (default 127.0.0.1).
                           Only loopback addresses are accepted unless
                           --allow-remote is given.
  --port PORT              TCP port, 0 picks a free one (default 5080).
  --data-dir DIR           Directory for the service's data, created if missing
                           (default ./service-data).
  --allowed-origin ORIGIN  Browser origin whose requests get CORS headers, as
                           scheme://host[:port]. Repeatable; the first use
                           replaces the defaults cloverhub-app://localhost and
                           http://localhost:4200.
  --allow-remote           Allow listening on a non-loopback address.
  --help                   Show this help and exit.

Once listening, prints one line "listening on http://ADDRESS:PORT" to stdout.
SIGINT or SIGTERM stops it after in-flight requests finish.
Exit status: 0 after a clean stop, 1 if startup fails, 2 for a bad command line.
)";
}

}  // namespace cloverhub
