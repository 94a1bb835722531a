/*
 * Tests request_handler as built from the service router and the CORS policy of default
 * service_options, plus handlers built on small hand-made routers. A parameterised table sends one
 * request per row and checks the status, the Allow header, the presence or absence of CORS
 * headers, and the shape of the JSON body. A second table checks what a preflight grants.
 * Standalone tests cover a route that throws, reject() for requests refused before routing,
 * deferred routes run through start(), work() and finish(), and the access log line format.
 */
#include "access_log.hpp"
#include "common/api_error.hpp"
#include "request_handler.hpp"
#include "service_options.hpp"
#include "service_routes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cloverhub {
namespace {

// These are the two origins the default options allow. The table expects exact matches only: an
// added suffix, a shorter prefix or a change of case all get no CORS headers.
constexpr std::string_view app_origin = "cloverhub-app://localhost";
constexpr std::string_view dev_origin = "http://localhost:4200";

// A new handler is built for every request, so no state carries over from one case to the next.
request_handler make_handler()
{
    return request_handler{make_service_router(), cors_policy{service_options{}.allowed_origins}};
}

// One table row: the request to send and the status, CORS origin, Allow value and optional body
// expected back.
struct handling_case {
    std::string name;
    std::string method;
    std::string target;
    std::vector<header_field> headers;
    unsigned status;
    // Empty when the response must carry no CORS headers at all.
    std::string allow_origin;
    // This is the expected Allow value, or nullopt when the response must not carry an Allow
    // header.
    std::optional<std::string> allow;
    // When set, the whole JSON body must equal it; otherwise only its success flag is checked.
    std::optional<nlohmann::json> body;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const handling_case& c, std::ostream* out)
{
    *out << c.name;
}

// Some rows pin less obvious rules. A trailing slash and lower-case methods do not match. An
// allowed preflight answers 204 even for a path with no route. A preflight from any other origin
// gets 403.
const std::vector<handling_case> handling_cases = {
    {"get_health", "GET", "/health", {}, 200, "", {}, nlohmann::json{{"success", true}}},
    {"post_health", "POST", "/health", {}, 200, "", {}, nlohmann::json{{"success", true}}},
    {"query_is_ignored_for_routing", "GET", "/health?probe=1", {}, 200, "", {}, {}},
    {"app_origin", "GET", "/health", {{"Origin", std::string{app_origin}}}, 200, std::string{app_origin}, {}, {}},
    {"dev_origin", "POST", "/health", {{"origin", std::string{dev_origin}}}, 200, std::string{dev_origin}, {}, {}},
    {"other_origin", "GET", "/health", {{"Origin", "https://example.com"}}, 200, "", {}, {}},
    {"origin_with_allowed_prefix", "GET", "/health", {{"Origin", "cloverhub-app://localhost.evil"}}, 200, "", {}, {}},
    {"origin_that_is_a_prefix", "GET", "/health", {{"Origin", "http://localhost:42"}}, 200, "", {}, {}},
    {"origin_differing_in_case", "GET", "/health", {{"Origin", "HTTP://LOCALHOST:4200"}}, 200, "", {}, {}},
    {"unknown_path", "GET", "/nope", {}, 404, "", {}, nlohmann::json{{"success", false}, {"message", "Not found"}}},
    {"unknown_path_keeps_cors_for_allowed_origin",
     "GET",
     "/nope",
     {{"Origin", std::string{app_origin}}},
     404,
     std::string{app_origin},
     {},
     {}},
    {"trailing_slash_is_another_path", "GET", "/health/", {}, 404, "", {}, {}},
    {"wrong_method",
     "DELETE",
     "/health",
     {},
     405,
     "",
     "GET, POST, OPTIONS",
     nlohmann::json{{"success", false}, {"message", "Method not allowed"}}},
    {"methods_are_case_sensitive", "get", "/health", {}, 405, "", "GET, POST, OPTIONS", {}},
    {"options_without_origin_lists_methods", "OPTIONS", "/health", {}, 204, "", "GET, POST, OPTIONS", {}},
    {"preflight_from_allowed_origin",
     "OPTIONS",
     "/health",
     {{"Origin", std::string{app_origin}}, {"Access-Control-Request-Method", "POST"}},
     204,
     std::string{app_origin},
     {},
     {}},
    {"preflight_for_unknown_path",
     "OPTIONS",
     "/not/yet/routed",
     {{"Origin", std::string{dev_origin}}, {"Access-Control-Request-Method", "PUT"}},
     204,
     std::string{dev_origin},
     {},
     {}},
    {"preflight_from_other_origin",
     "OPTIONS",
     "/health",
     {{"Origin", "https://example.com"}, {"Access-Control-Request-Method", "POST"}},
     403,
     "",
     {},
     nlohmann::json{{"success", false}, {"message", "Origin not allowed"}}},
    {"preflight_from_prefix_look_alike",
     "OPTIONS",
     "/health",
     {{"Origin", "cloverhub-app://localhost.evil"}},
     403,
     "",
     {},
     {}},
};

class request_handling : public ::testing::TestWithParam<handling_case> {};

TEST_P(request_handling, answers_with_expected_status_and_headers)
{
    const auto& expected = GetParam();
    // The request has an empty body and no extra parameters, so only the method, target and
    // headers can steer the handler.
    const api_request request{expected.method, expected.target, expected.headers, "", {}};

    const auto response = make_handler().handle(request);

    EXPECT_EQ(response.status, expected.status);
    EXPECT_EQ(response.header("Allow"), expected.allow);
    // Without an allowed origin, the response must carry no Access-Control-* header and no Vary
    // header. With one, the origin is echoed, credentials are allowed and Vary is set to "Origin".
    if (expected.allow_origin.empty()) {
        for (const auto& [name, value] : response.headers) {
            EXPECT_FALSE(name.starts_with("Access-Control-")) << name;
            EXPECT_NE(name, "Vary");
        }
    } else {
        EXPECT_EQ(response.header("Access-Control-Allow-Origin"), expected.allow_origin);
        EXPECT_EQ(response.header("Access-Control-Allow-Credentials"), "true");
        EXPECT_EQ(response.header("Vary"), "Origin");
    }
    // A 204 has an empty body. Every other status returns JSON whose success flag is true exactly
    // when the status is below 300; for example, 404 gives false.
    if (response.status == 204) {
        EXPECT_TRUE(response.body.empty());
    } else {
        EXPECT_EQ(response.header("Content-Type"), "application/json");
        const auto body = nlohmann::json::parse(response.body);
        EXPECT_EQ(body.at("success"), response.status < 300);
        if (expected.body) {
            EXPECT_EQ(body, *expected.body);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(table, request_handling, ::testing::ValuesIn(handling_cases),
                         [](const auto& info) { return info.param.name; });

// One preflight row: the optional Access-Control-Request-Headers value and the Allow-Headers
// answer expected for it.
struct preflight_headers_case {
    std::string name;
    std::optional<std::string> requested_headers;
    std::string allowed_headers;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const preflight_headers_case& c, std::ostream* out)
{
    *out << c.name;
}

class preflight_headers : public ::testing::TestWithParam<preflight_headers_case> {};

TEST_P(preflight_headers, grants_methods_headers_and_cache_time)
{
    api_request request{"OPTIONS", "/health", {{"Origin", std::string{app_origin}}}, "", {}};
    request.headers.emplace_back("Access-Control-Request-Method", "POST");
    // The request header is added only when the row sets it, so "none_requested" sends no header
    // at all.
    if (GetParam().requested_headers) {
        request.headers.emplace_back("Access-Control-Request-Headers", *GetParam().requested_headers);
    }

    const auto response = make_handler().handle(request);

    ASSERT_EQ(response.status, 204u);
    // The allowed methods cover every verb, not only the GET and POST that /health routes. The
    // preflight may be cached for 600 seconds.
    EXPECT_EQ(response.header("Access-Control-Allow-Methods"), "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    EXPECT_EQ(response.header("Access-Control-Allow-Headers"), GetParam().allowed_headers);
    EXPECT_EQ(response.header("Access-Control-Max-Age"), "600");
}

// A requested list is echoed back as sent. A value that contains CR LF is not a plain list, so it
// is not echoed and the default pair is granted instead.
INSTANTIATE_TEST_SUITE_P(table, preflight_headers,
                         ::testing::Values(preflight_headers_case{"none_requested", std::nullopt,
                                                                  "Authorization, Content-Type"},
                                           preflight_headers_case{"requested_are_echoed", "content-type, x-request-id",
                                                                  "content-type, x-request-id"},
                                           preflight_headers_case{"non_list_is_not_echoed", "x-a\r\nSet-Cookie: a=b",
                                                                  "Authorization, Content-Type"}),
                         [](const auto& info) { return info.param.name; });

// An exception from a route becomes a 500 whose body does not contain the exception text. The
// allowed origin still gets its CORS header.
TEST(request_handler, throwing_route_costs_only_that_request)
{
    router routes;
    routes.add("GET", "/boom",
               [](const route_context&) -> api_response { throw std::runtime_error("database is on fire"); });
    const request_handler handler{std::move(routes), cors_policy{{std::string{app_origin}}}};

    const auto response = handler.handle({"GET", "/boom", {{"Origin", std::string{app_origin}}}, "", {}});

    EXPECT_EQ(response.status, 500u);
    EXPECT_EQ(response.body.find("fire"), std::string::npos);
    EXPECT_EQ(response.header("Access-Control-Allow-Origin"), app_origin);
}

// reject() builds an error answer without running any route. It gives the same body shape, and
// CORS only for an allowed origin.
TEST(request_handler, rejection_keeps_cors_for_allowed_origin_only)
{
    const auto handler = make_handler();
    const auto allowed =
        handler.reject({"POST", "/health", {{"Origin", std::string{dev_origin}}}, "", {}}, 413, "Too big");
    const auto other = handler.reject({"POST", "/health", {{"Origin", "https://example.com"}}, "", {}}, 413, "Too big");

    EXPECT_EQ(allowed.status, 413u);
    EXPECT_EQ(allowed.header("Access-Control-Allow-Origin"), dev_origin);
    EXPECT_EQ(other.header("Access-Control-Allow-Origin"), std::nullopt);
    EXPECT_EQ(nlohmann::json::parse(other.body), (nlohmann::json{{"success", false}, {"message", "Too big"}}));
}

// defer splits a route into a work step and a finish step that takes the work's result. Each
// target checks one outcome: a normal result (21 doubled gives 200), an exception in work (500,
// text hidden), and an api_error thrown in finish (its own 401).
TEST(request_handler, deferred_answers_get_the_same_error_mapping_and_cors)
{
    router routes;
    routes.add("GET", "/slow", [](const route_context&) -> route_result {
        return defer([] { return 21; }, [](int half) { return json_response(200, {{"value", 2 * half}}); });
    });
    routes.add("GET", "/slow/failing-work", [](const route_context&) -> route_result {
        return defer([]() -> int { throw std::runtime_error("out of memory"); },
                     [](int) { return empty_response(204); });
    });
    routes.add("GET", "/slow/refused", [](const route_context&) -> route_result {
        return defer([] { return false; }, [](bool) -> api_response { throw api_error{401, "Wrong password"}; });
    });
    const request_handler handler{std::move(routes), cors_policy{{std::string{app_origin}}}};

    for (const auto& [target, status] :
         {std::pair{"/slow", 200u}, std::pair{"/slow/failing-work", 500u}, std::pair{"/slow/refused", 401u}}) {
        SCOPED_TRACE(target);
        const api_request request{"GET", target, {{"Origin", std::string{app_origin}}}, "", {}};
        // start() returns a variant. For a deferred route it holds a deferred_response, and work()
        // must run before finish() can use its result.
        auto started = handler.start(request);
        ASSERT_TRUE(std::holds_alternative<deferred_response>(started));
        auto& deferred = std::get<deferred_response>(started);
        deferred.work();
        const auto response = deferred.finish();
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.header("Access-Control-Allow-Origin"), app_origin);
        EXPECT_EQ(response.body.find("out of memory"), std::string::npos);
    }
    // handle() runs both deferred steps itself, so the same route answers directly: 2 × 21 gives
    // 42.
    EXPECT_EQ(handler.handle({"GET", "/slow", {}, "", {}}).body, R"({"value":42})");
}

TEST(access_log, line_has_method_path_status_and_milliseconds_but_no_query)
{
    using namespace std::chrono_literals;
    // The query is dropped from the path, and time is printed in milliseconds with two decimals:
    // 1500 µs gives "1.50ms". An empty method or path is printed as "-".
    EXPECT_EQ(access_log_line("GET", "/health?token=secret", 200, 1500us), "GET /health 200 1.50ms");
    EXPECT_EQ(access_log_line("", "", 400, 0ns), "- - 400 0.00ms");
}

}  // namespace
}  // namespace cloverhub
