#include "router.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace cloverhub {
namespace {

api_response tagged(std::string tag)
{
    api_response response;
    response.body = std::move(tag);
    return response;
}

router make_router()
{
    router routes;
    routes.add("GET", "/communities", [](const route_context&) { return tagged("list"); });
    routes.add("GET", "/communities/{id}", [](const route_context&) { return tagged("one"); });
    routes.add("PUT", "/communities/{id}", [](const route_context&) { return tagged("update"); });
    routes.add("GET", "/communities/{id}/members/{member}",
               [](const route_context&) { return tagged("member"); });
    return routes;
}

struct match_case {
    std::string name;
    std::string method;
    std::string path;
    // For a match: the handler's tag; otherwise "404" or "405".
    std::string outcome;
    path_params params;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const match_case& c, std::ostream* out) { *out << c.name; }

class router_matching : public ::testing::TestWithParam<match_case> {};

TEST_P(router_matching, finds_handler_and_parameters)
{
    const auto routes = make_router();
    const auto& expected = GetParam();
    const api_request request{expected.method, expected.path, {}, "", {}};

    auto result = routes.match(expected.method, expected.path);

    if (auto* found = std::get_if<router::found>(&result)) {
        EXPECT_EQ(std::get<api_response>((*found->handler)(route_context{request, {}})).body,
                  expected.outcome);
        EXPECT_EQ(found->params, expected.params);
    } else if (auto* refused = std::get_if<router::method_not_allowed>(&result)) {
        EXPECT_EQ(expected.outcome, "405");
        EXPECT_EQ(refused->allowed_methods, (std::vector<std::string>{"GET", "PUT"}));
    } else {
        EXPECT_EQ(expected.outcome, "404");
    }
}

INSTANTIATE_TEST_SUITE_P(
    table, router_matching,
    ::testing::Values(
        match_case{"literal", "GET", "/communities", "list", {}},
        match_case{"parameter", "GET", "/communities/42", "one", {{"id", "42"}}},
        match_case{"same_path_other_method", "PUT", "/communities/42", "update", {{"id", "42"}}},
        match_case{"two_parameters", "GET", "/communities/7/members/ada", "member",
                   {{"id", "7"}, {"member", "ada"}}},
        match_case{"parameter_needs_a_value", "GET", "/communities//members/ada", "404", {}},
        match_case{"too_many_segments", "GET", "/communities/7/extra", "404", {}},
        match_case{"not_a_path", "GET", "communities", "404", {}},
        match_case{"method_without_route", "DELETE", "/communities/42", "405", {}}),
    [](const auto& info) { return info.param.name; });

TEST(router, refuses_malformed_and_duplicate_patterns)
{
    router routes;
    routes.add("GET", "/health", [](const route_context&) { return api_response{}; });
    EXPECT_THROW(routes.add("GET", "/health", [](const route_context&) { return api_response{}; }),
                 std::invalid_argument);
    EXPECT_THROW(routes.add("GET", "health", [](const route_context&) { return api_response{}; }),
                 std::invalid_argument);
}

}  // namespace
}  // namespace cloverhub
