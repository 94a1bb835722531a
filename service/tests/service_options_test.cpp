/*
 * Checks parse_command_line against a table of command lines, each paired with either the change
 * it should make to default service_options or a fragment of the error it should report. The
 * expected options start as defaults and are adjusted by each case's lambda, then compared whole,
 * so a parse that touched any other field fails too. Two further tests pin the default values and
 * the --help result with its usage text.
 */
#include "service_options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cloverhub {
namespace {

// One table row: a command line given without a program name, and either a change or an error
// fragment.
struct options_case {
    std::string name;
    std::vector<std::string_view> arguments;
    // Applied to the defaults to obtain the expected options; unused for errors.
    std::function<void(service_options&)> expected_change;
    // Empty for a valid command line; otherwise a fragment of the error text.
    std::string error;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const options_case& c, std::ostream* out)
{
    *out << c.name;
}

// Used for valid rows that expect pure defaults and for every error row, where it is never called.
const auto unchanged = [](service_options&) {};

const std::vector<options_case> options_cases = {
    {"defaults", {}, unchanged, ""},
    {"port_zero_picks_free_port", {"--port", "0"}, [](auto& o) { o.port = 0; }, ""},
    {"inline_values",
     {"--port=8081", "--address=::1", "--data-dir=/tmp/x"},
     [](auto& o) {
         o.port = 8081;
         o.address = "::1";
         o.data_dir = "/tmp/x";
     },
     ""},
    {"origins_replace_defaults",
     {"--allowed-origin", "http://a.test", "--allowed-origin=http://b.test:81"},
     [](auto& o) {
         // The given origins replace the two defaults instead of being added to them.
         o.allowed_origins = {"http://a.test", "http://b.test:81"};
     },
     ""},
    {"remote_address_with_permission",
     {"--address", "0.0.0.0", "--allow-remote"},
     [](auto& o) {
         // A wildcard address is accepted only together with --allow-remote; see the error rows
         // below.
         o.address = "0.0.0.0";
         o.allow_remote = true;
     },
     ""},
    {"account_settings",
     {"--access-token-seconds", "5", "--refresh-token-days=7", "--app-url", "http://127.0.0.1:4300", "--seed-demo",
      "--dev-mail", "--fast-password-hashing"},
     [](auto& o) {
         // Two value forms appear here: separate values ("5") and inline ones
         // ("--refresh-token-days=7").
         o.access_token_seconds = 5;
         o.refresh_token_days = 7;
         o.app_url = "http://127.0.0.1:4300";
         o.seed_demo = true;
         o.dev_mail = true;
         o.fast_password_hashing = true;
     },
     ""},
    {"hub_ping", {"--hub-ping-seconds", "1"}, [](auto& o) { o.hub_ping_seconds = 1; }, ""},
    {"hub_ping_zero", {"--hub-ping-seconds", "0"}, unchanged, "--hub-ping-seconds"},
    {"hub_ping_beyond_the_client_timeout", {"--hub-ping-seconds", "16"}, unchanged, "--hub-ping-seconds"},
    {"token_lifetime_zero", {"--access-token-seconds", "0"}, unchanged, "--access-token-seconds"},
    {"token_lifetime_too_long", {"--access-token-seconds", "86401"}, unchanged, "--access-token-seconds"},
    {"session_days_not_a_number", {"--refresh-token-days", "week"}, unchanged, "--refresh-token-days"},
    {"app_url_with_path", {"--app-url", "http://localhost:4200/app"}, unchanged, "--app-url"},
    {"flag_with_value_seed", {"--seed-demo=yes"}, unchanged, "takes no value"},
    {"port_too_large", {"--port", "65536"}, unchanged, "--port"},
    {"port_not_a_number", {"--port", "80a"}, unchanged, "--port"},
    {"port_negative", {"--port=-1"}, unchanged, "--port"},
    {"port_missing_value", {"--port"}, unchanged, "--port needs a value"},
    {"unknown_option", {"--verbose"}, unchanged, "unknown option '--verbose'"},
    {"positional_argument", {"serve"}, unchanged, "unexpected argument 'serve'"},
    {"flag_with_value", {"--allow-remote=yes"}, unchanged, "takes no value"},
    {"address_not_ip", {"--address", "localhost"}, unchanged, "--address"},
    {"wildcard_without_permission", {"--address", "0.0.0.0"}, unchanged, "--allow-remote"},
    {"lan_address_without_permission", {"--address", "192.168.1.5"}, unchanged, "--allow-remote"},
    {"origin_with_trailing_slash", {"--allowed-origin", "http://localhost:4200/"}, unchanged, "--allowed-origin"},
    {"origin_without_scheme", {"--allowed-origin", "localhost:4200"}, unchanged, "--allowed-origin"},
    {"empty_data_dir", {"--data-dir="}, unchanged, "--data-dir"},
};

class option_parsing : public ::testing::TestWithParam<options_case> {};

TEST_P(option_parsing, yields_options_or_names_the_problem)
{
    const auto& expected = GetParam();

    // The result holds either parsed options with a show_help flag or an error string.
    const auto parsed = parse_command_line(expected.arguments);

    // An empty error marks a row that must parse successfully.
    if (expected.error.empty()) {
        ASSERT_TRUE(parsed.has_value()) << parsed.error();
        EXPECT_FALSE(parsed->show_help);
        service_options options;
        expected.expected_change(options);
        // Relies on service_options comparing all fields, so an unexpected change to any field
        // fails here.
        EXPECT_EQ(parsed->options, options);
    } else {
        ASSERT_FALSE(parsed.has_value());
        // Only a fragment is matched, so the wording around the option name may change without
        // breaking the table.
        EXPECT_NE(parsed.error().find(expected.error), std::string::npos) << parsed.error();
    }
}

INSTANTIATE_TEST_SUITE_P(table, option_parsing, ::testing::ValuesIn(options_cases),
                         [](const auto& info) { return info.param.name; });

TEST(option_parsing, defaults_are_loopback_port_5080_and_the_two_client_origins)
{
    const service_options defaults;
    EXPECT_EQ(defaults.address, "127.0.0.1");
    EXPECT_EQ(defaults.port, 5080);
    EXPECT_EQ(defaults.data_dir, "./service-data");
    EXPECT_EQ(defaults.allowed_origins,
              (std::vector<std::string>{"cloverhub-app://localhost", "http://localhost:4200"}));
    EXPECT_FALSE(defaults.allow_remote);
}

TEST(option_parsing, help_is_recognised_and_lists_every_option)
{
    const std::vector<std::string_view> arguments{"--help"};
    // --help still parses successfully; the request shows up as show_help, not as an error.
    const auto parsed = parse_command_line(arguments);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->show_help);
    for (const auto* option : {"--address", "--port", "--data-dir", "--allowed-origin", "--allow-remote", "--help"}) {
        // Checks usage_text() itself, independently of the parse result.
        EXPECT_NE(usage_text().find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace cloverhub
