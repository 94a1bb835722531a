/*
 * Tests the router's matching of method and path against patterns whose {name} segments capture
 * path parameters. Matching yields found, method_not_allowed or neither. A table of requests is
 * checked against every registration order from registration_orders, so a literal segment must
 * beat a parameter whatever order the routes were added in. Further tests show that per-route body
 * limits follow the same choice of route, and that add() throws invalid_argument for duplicate,
 * conflicting or malformed patterns.
 */
#include "router.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace cloverhub {
namespace {

// The body holds the tag, so calling a found handler shows which route won.
api_response tagged(std::string tag)
{
    api_response response;
    response.body = std::move(tag);
    return response;
}

struct route_entry {
    std::string method;
    std::string pattern;
    std::string tag;
};

// Overlapping patterns whose winner depends on literal-beats-parameter alone.
const std::vector<route_entry> overlapping_routes{
    {"GET", "/communities", "list"},
    {"GET", "/communities/featured", "featured"},
    {"GET", "/communities/{id}", "one"},
    {"PUT", "/communities/{id}", "update"},
    {"GET", "/communities/{id}/members/{member}", "member"},
    {"GET", "/communities/{id}/members/admins", "admins"},
    {"GET", "/{section}/featured/rules", "section_rules"},
    {"GET", "/communities/{id}/rules", "rules"},
};

// Every route comes before and after every other in at least one of these.
std::vector<std::vector<route_entry>> registration_orders()
{
    // With 8 routes this yields 16 orders: each of the 8 rotations plus its reverse.
    std::vector<std::vector<route_entry>> orders;
    for (std::size_t shift = 0; shift < overlapping_routes.size(); ++shift) {
        auto order = overlapping_routes;
        // Rotating left by shift puts entry number shift first; for example, shift 2 starts with
        // GET /communities/{id}.
        std::ranges::rotate(order, order.begin() + static_cast<std::ptrdiff_t>(shift));
        orders.push_back(order);
        std::ranges::reverse(order);
        orders.push_back(std::move(order));
    }
    return orders;
}

router make_router(const std::vector<route_entry>& order)
{
    router routes;
    for (const auto& entry : order) {
        // Each handler captures its own tag by value, so it still returns the tag after the loop
        // variable has gone.
        routes.add(entry.method, entry.pattern, [tag = entry.tag](const route_context&) { return tagged(tag); });
    }
    return routes;
}

struct match_case {
    std::string name;
    std::string method;
    std::string path;
    // For a match: the handler's tag; otherwise "404" or "405".
    std::string outcome;
    path_params params;
    // For 405: the methods the answer offers.
    std::vector<std::string> allowed{};
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const match_case& c, std::ostream* out)
{
    *out << c.name;
}

class router_matching : public ::testing::TestWithParam<match_case> {};

TEST_P(router_matching, finds_handler_and_parameters_whatever_the_registration_order)
{
    const auto& expected = GetParam();
    const api_request request{expected.method, expected.path, {}, "", {}};

    // A fresh router is built for each order, and every order must give the same outcome.
    for (const auto& order : registration_orders()) {
        SCOPED_TRACE("first registered: " + order.front().method + " " + order.front().pattern);
        const auto routes = make_router(order);

        auto result = routes.match(expected.method, expected.path);

        // found carries the handler and the captured parameters. method_not_allowed carries the
        // methods that would match the path. Anything else counts as 404.
        if (auto* found = std::get_if<router::found>(&result)) {
            // The handler is called with an empty parameter map; only the tag it returns is
            // compared.
            EXPECT_EQ(std::get<api_response>((*found->handler)(route_context{request, {}})).body, expected.outcome);
            EXPECT_EQ(found->params, expected.params);
        } else if (auto* refused = std::get_if<router::method_not_allowed>(&result)) {
            EXPECT_EQ(expected.outcome, "405");
            EXPECT_EQ(refused->allowed_methods, expected.allowed);
        } else {
            EXPECT_EQ(expected.outcome, "404");
        }
    }
}

// Some rows pin the finer rules. PUT /communities/featured has no literal route for PUT, so it
// falls to {id}. For /communities/featured/rules, the first segment decides: the literal
// "communities" beats {section}, even though "featured" is literal in the other pattern. A 405
// lists the methods of every pattern that fits the path, here GET from the literal and PUT from
// the parameter route.
INSTANTIATE_TEST_SUITE_P(
    table, router_matching,
    ::testing::Values(
        match_case{"literal", "GET", "/communities", "list", {}},
        match_case{"parameter", "GET", "/communities/42", "one", {{"id", "42"}}},
        match_case{"literal_beats_parameter", "GET", "/communities/featured", "featured", {}},
        match_case{"parameter_route_of_other_method_still_answers",
                   "PUT",
                   "/communities/featured",
                   "update",
                   {{"id", "featured"}}},
        match_case{"same_path_other_method", "PUT", "/communities/42", "update", {{"id", "42"}}},
        match_case{"two_parameters", "GET", "/communities/7/members/ada", "member", {{"id", "7"}, {"member", "ada"}}},
        match_case{"later_literal_beats_parameter", "GET", "/communities/7/members/admins", "admins", {{"id", "7"}}},
        match_case{
            "first_differing_segment_decides", "GET", "/communities/featured/rules", "rules", {{"id", "featured"}}},
        match_case{"parameter_first_when_literal_misses",
                   "GET",
                   "/forum/featured/rules",
                   "section_rules",
                   {{"section", "forum"}}},
        match_case{"parameter_needs_a_value", "GET", "/communities//members/ada", "404", {}},
        match_case{"too_many_segments", "GET", "/communities/7/extra", "404", {}},
        match_case{"not_a_path", "GET", "communities", "404", {}},
        match_case{"method_without_route", "DELETE", "/communities/42", "405", {}, {"GET", "PUT"}},
        match_case{"methods_of_every_matching_pattern", "DELETE", "/communities/featured", "405", {}, {"GET", "PUT"}}),
    [](const auto& info) { return info.param.name; });

TEST(router, body_limit_follows_the_chosen_route)
{
    // Only the literal route gets the limit of 10. The query string is ignored when finding the
    // route, and any other route gets limits::request_body_limit.
    constexpr std::size_t featured_limit = 10;
    // Both registration orders are tried, so the limit follows literal-beats-parameter and not the
    // order of add().
    for (const bool literal_first : {true, false}) {
        router routes;
        const auto add_literal = [&] {
            routes.add(
                "POST", "/communities/featured", [](const route_context&) { return api_response{}; }, featured_limit);
        };
        if (literal_first) add_literal();
        routes.add("POST", "/communities/{id}", [](const route_context&) { return api_response{}; });
        if (!literal_first) add_literal();

        EXPECT_EQ(routes.body_limit("POST", "/communities/featured?x=1"), featured_limit);
        EXPECT_EQ(routes.body_limit("POST", "/communities/42"), limits::request_body_limit);
    }
}

struct conflict_case {
    std::string name;
    route_entry first;
    route_entry second;
    bool refused;
};

void PrintTo(const conflict_case& c, std::ostream* out)
{
    *out << c.name;
}

class router_conflicts : public ::testing::TestWithParam<conflict_case> {};

TEST_P(router_conflicts, refuses_patterns_that_match_the_same_paths)
{
    const auto& c = GetParam();
    // Each pair is added in both orders. A conflict must be refused whichever pattern comes first,
    // with both patterns named in the error text.
    for (const bool swapped : {false, true}) {
        const auto& first = swapped ? c.second : c.first;
        const auto& second = swapped ? c.first : c.second;
        router routes;
        routes.add(first.method, first.pattern, [](const route_context&) { return api_response{}; });
        if (!c.refused) {
            EXPECT_NO_THROW(
                routes.add(second.method, second.pattern, [](const route_context&) { return api_response{}; }));
            continue;
        }
        try {
            routes.add(second.method, second.pattern, [](const route_context&) { return api_response{}; });
            ADD_FAILURE() << "accepted " << second.pattern << " after " << first.pattern;
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(first.pattern), std::string::npos) << message;
            EXPECT_NE(message.find(second.pattern), std::string::npos) << message;
        }
    }
}

// Two patterns conflict only for the same method and the same shape, that is, literals and
// parameters in the same places. Parameter names play no part.
INSTANTIATE_TEST_SUITE_P(
    table, router_conflicts,
    ::testing::Values(
        conflict_case{"same_literal_path", {"GET", "/a/b", ""}, {"GET", "/a/b", ""}, true},
        conflict_case{"parameter_names_do_not_matter", {"GET", "/a/{x}", ""}, {"GET", "/a/{y}", ""}, true},
        conflict_case{"parameters_in_same_places", {"PUT", "/a/{x}/c/{y}", ""}, {"PUT", "/a/{id}/c/{z}", ""}, true},
        conflict_case{"other_method", {"GET", "/a/{x}", ""}, {"PUT", "/a/{x}", ""}, false},
        conflict_case{"literal_beside_parameter", {"GET", "/a/{x}", ""}, {"GET", "/a/b", ""}, false},
        conflict_case{"other_literal", {"GET", "/a/{x}/c", ""}, {"GET", "/a/{x}/d", ""}, false},
        conflict_case{"other_length", {"GET", "/a/{x}", ""}, {"GET", "/a/{x}/c", ""}, false},
        conflict_case{"parameters_in_other_places", {"GET", "/{x}/b", ""}, {"GET", "/a/{y}", ""}, false}),
    [](const auto& info) { return info.param.name; });

// A repeated pattern and a pattern without a leading slash are both refused when added.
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
