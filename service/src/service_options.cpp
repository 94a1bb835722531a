/*
 * Turns the program's arguments into service_options, checking each value as it is read and
 * returning the first problem as text instead of throwing. parse_command_line walks the arguments
 * once. Flags set booleans. Options with values take them either after '=' or from the next
 * argument, and each value goes through parse_count, parse_port or origin_problem before it is
 * stored. The address is checked only after the loop, so --allow-remote works in any position, and
 * a --help request skips that check; usage_text holds the matching help text.
 */
#include "service_options.hpp"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <charconv>
#include <optional>

namespace cloverhub {

namespace {

using parse_error = std::unexpected<std::string>;

// Longest access-token lifetime accepted: one day.
constexpr std::int64_t access_token_seconds_max = 24 * 60 * 60;
// Clients give up on a connection after 30 s of silence, so pings must come well within that.
constexpr std::int64_t hub_ping_seconds_max = 15;
// Longest session lifetime accepted: one year.
constexpr std::int64_t refresh_token_days_max = 366;

// Accepts only a complete decimal number from 1 to maximum, so "", "15s", "0" and "-3" all fail.
// For --hub-ping-seconds with "20" and a maximum of 15, from_chars succeeds but the value is too
// large, and the error reads "... from 1 to 15, got '20'". A number too big for 64 bits gives
// result_out_of_range and fails as well.
std::expected<std::int64_t, std::string> parse_count(std::string_view name, std::string_view text, std::int64_t maximum)
{
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < 1 || value > maximum) {
        return parse_error{std::string{name} + " needs a whole number from 1 to " + std::to_string(maximum) +
                           ", got '" + std::string{text} + "'"};
    }
    return value;
}

// Port 0 is accepted here, unlike counts, because it asks the system for a free port. The value is
// parsed as unsigned and bounded before narrowing, so "70000" is refused instead of wrapping to
// 4464, and a leading '-' is rejected by from_chars.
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
    if (separator == std::string_view::npos || separator == 0 || separator + 3 == origin.size()) {
        return "must look like scheme://host[:port]";
    }
    const auto authority = origin.substr(separator + 3);
    if (authority.find_first_of("/?#") != std::string_view::npos) {
        return "must not contain a path, query or trailing slash";
    }
    // Only characters from '!' to '~' pass, so a space, a tab or any byte outside ASCII rejects
    // the origin, whether char is signed or not.
    const bool printable = std::ranges::all_of(origin, [](char c) { return c > ' ' && c < 0x7f; });
    if (!printable) {
        return "must not contain spaces or control characters";
    }
    return std::nullopt;
}

std::expected<void, std::string> check_address(const service_options& options)
{
    boost::system::error_code error;
    // The error-code overload of make_address reports a malformed address without throwing.
    const auto address = boost::asio::ip::make_address(options.address, error);
    if (error) {
        return parse_error{"--address needs an IP address such as 127.0.0.1 or ::1, got '" + options.address + "'"};
    }
    if (!address.is_loopback() && !options.allow_remote) {
        return parse_error{"--address " + options.address +
                           " is not a loopback address; this development service only "
                           "listens on other addresses with --allow-remote"};
    }
    return {};
}

}  // namespace

std::expected<command_line, std::string> parse_command_line(std::span<const std::string_view> arguments)
{
    command_line result;
    auto& options = result.options;
    // Tracks whether --allowed-origin has appeared yet, so that only its first use clears the
    // defaults.
    bool origins_given = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto argument = arguments[i];
        // Positional arguments are not supported, and neither are short forms such as "-h".
        if (!argument.starts_with("--")) {
            return parse_error{"unexpected argument '" + std::string{argument} + "'"};
        }

        // Both "--name value" and "--name=value" are accepted.
        const auto equals = argument.find('=');
        // With no '=', substr(0, npos) yields the whole argument. "--port=0" splits into "--port"
        // and "0", while "--port=" gives an empty inline value that parse_port then refuses.
        const auto name = argument.substr(0, equals);
        std::optional<std::string_view> inline_value;
        if (equals != std::string_view::npos) {
            inline_value = argument.substr(equals + 1);
        }
        // Advances i when it consumes the next argument, so the loop skips that value. "--port" as
        // the last argument reports "--port needs a value". A value taken this way may itself
        // begin with "--".
        const auto take_value = [&]() -> std::expected<std::string_view, std::string> {
            if (inline_value) {
                return *inline_value;
            }
            if (i + 1 >= arguments.size()) {
                return parse_error{std::string{name} + " needs a value"};
            }
            return arguments[++i];
        };

        // Flags never take a value: "--seed-demo=1" is refused rather than ignored. Repeating a
        // flag is harmless.
        if (name == "--help" || name == "--allow-remote" || name == "--seed-demo" || name == "--dev-mail" ||
            name == "--fast-password-hashing") {
            if (inline_value) {
                return parse_error{std::string{name} + " takes no value"};
            }
            if (name == "--help") {
                result.show_help = true;
            } else if (name == "--allow-remote") {
                options.allow_remote = true;
            } else if (name == "--seed-demo") {
                options.seed_demo = true;
            } else if (name == "--dev-mail") {
                options.dev_mail = true;
            } else {
                options.fast_password_hashing = true;
            }
            continue;
        }

        // Unknown names are refused before any value is taken, so a trailing "--verbose" is
        // reported as unknown rather than as missing a value.
        if (name != "--address" && name != "--port" && name != "--data-dir" && name != "--allowed-origin" &&
            name != "--access-token-seconds" && name != "--refresh-token-days" && name != "--app-url" &&
            name != "--hub-ping-seconds" && name != "--checkout-origin" && name != "--checkout-secret-file") {
            return parse_error{"unknown option '" + std::string{name} + "'"};
        }
        const auto value = take_value();
        if (!value) {
            return parse_error{value.error()};
        }

        // When an option repeats, the last value wins, except for --allowed-origin, which
        // accumulates.
        if (name == "--address") {
            options.address = std::string{*value};
        } else if (name == "--port") {
            const auto port = parse_port(*value);
            if (!port) {
                return parse_error{port.error()};
            }
            options.port = *port;
        } else if (name == "--access-token-seconds" || name == "--refresh-token-days") {
            const bool access = name == "--access-token-seconds";
            // Both lifetimes share one parse, and the name picks the bound and the target field.
            // For example, --refresh-token-days 400 exceeds 366 and fails, while
            // --access-token-seconds 86400 is the largest value accepted.
            const auto count = parse_count(name, *value, access ? access_token_seconds_max : refresh_token_days_max);
            if (!count) {
                return parse_error{count.error()};
            }
            (access ? options.access_token_seconds : options.refresh_token_days) = *count;
        } else if (name == "--hub-ping-seconds") {
            const auto count = parse_count(name, *value, hub_ping_seconds_max);
            if (!count) {
                return parse_error{count.error()};
            }
            options.hub_ping_seconds = *count;
        } else if (name == "--app-url") {
            if (const auto problem = origin_problem(*value)) {
                return parse_error{"--app-url '" + std::string{*value} + "' " + *problem};
            }
            options.app_url = std::string{*value};
        } else if (name == "--checkout-origin") {
            if (const auto problem = origin_problem(*value)) {
                return parse_error{"--checkout-origin '" + std::string{*value} + "' " + *problem};
            }
            options.checkout_origin = std::string{*value};
        } else if (name == "--checkout-secret-file") {
            // An empty path is refused here. Checking whether the file exists or can be read is
            // left for later.
            if (value->empty()) {
                return parse_error{"--checkout-secret-file needs a non-empty path"};
            }
            options.checkout_secret_file = std::filesystem::path{*value};
        } else if (name == "--data-dir") {
            if (value->empty()) {
                return parse_error{"--data-dir needs a non-empty path"};
            }
            options.data_dir = std::filesystem::path{*value};
        } else {
            // Only --allowed-origin reaches this branch, because every other accepted name was
            // handled above.
            if (const auto problem = origin_problem(*value)) {
                return parse_error{"--allowed-origin '" + std::string{*value} + "' " + *problem};
            }
            // The first explicit origin replaces the defaults rather than adding to
            // them, so that a caller can narrow the trusted set.
            if (!origins_given) {
                options.allowed_origins.clear();
                origins_given = true;
            }
            // Duplicates are kept: giving the same origin twice stores it twice.
            options.allowed_origins.emplace_back(*value);
        }
    }

    // With --help the address is not checked, so "--help --address nonsense" still shows help. A
    // bad value read earlier, as in "--port x --help", has already failed by this point.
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
    // The defaults and bounds in this text are written out by hand, separately from
    // service_options and the limits above, so any change to those must be mirrored here.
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
  --access-token-seconds N Lifetime of access tokens (default 900, 15 minutes).
  --refresh-token-days N   Days a session lasts without being used (default 30).
  --hub-ping-seconds N     Seconds between the hub's keep-alive pings, 1 to 15
                           (default 15).
  --app-url ORIGIN         Web client origin that links in e-mails lead to
                           (default cloverhub-app://localhost).
  --checkout-origin ORIGIN Origin of the payment provider's checkout pages
                           (default: this service's own address, which
                           serves stand-in checkout pages).
  --checkout-secret-file FILE
                           File holding the secret (32 bytes or more) that
                           signs the provider's payment events (default: a
                           random secret for each run).
  --seed-demo              Fill an empty database with demo users and
                           communities.
  --dev-mail               Serve GET /api/dev/mail?email=ADDRESS, the newest
                           e-mail to an address, to loopback clients only.
                           E-mails are never sent; they are kept in the outbox.
  --fast-password-hashing  Hash passwords with the cheapest settings. Only for
                           tests: such hashes are easy to crack.
  --help                   Show this help and exit.

Data: DIR/cloverhub.db (SQLite), DIR/token-signing.key (created at first start,
mode 0600; removing it signs everyone out), DIR/uploads/.

Once listening, prints one line "listening on http://ADDRESS:PORT" to stdout.
SIGINT or SIGTERM stops it after in-flight requests finish.
Exit status: 0 after a clean stop, 1 if startup fails, 2 for a bad command line.
)";
}

}  // namespace cloverhub
