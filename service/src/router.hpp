#pragma once

#include "api_message.hpp"
#include "deferred_response.hpp"
#include "limits.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cloverhub {

/// Values captured by the `{name}` segments of a route pattern, still percent-encoded.
using path_params = std::map<std::string, std::string, std::less<>>;

/// What a route handler is given for one request.
struct route_context {
    /// The request being answered.
    const api_request& request;
    /// Values of the pattern's `{name}` segments.
    path_params params;
};

/// Produces the response for one matched request, or the slow work to do before it.
using route_handler = std::function<route_result(const route_context&)>;

/// Maps a method and a path to a handler.
///
/// A pattern is a path whose segments are either literal or `{name}`; a `{name}`
/// segment matches any one non-empty segment. Paths are not normalised, so
/// "/health/" does not match "/health".
///
/// The order of registration never matters: when several patterns of a method
/// match a path, the first segment where they differ decides, and a literal there
/// beats a parameter ("/community/featured" wins over "/community/{id}"). Two
/// patterns that would match the same paths for one method are refused when the
/// second is added, so a route cannot be silently shadowed.
class router {
public:
    /// A route matched both path and method.
    struct found {
        /// Handler registered for the route; owned by the router.
        const route_handler* handler;
        /// Values captured from the path.
        path_params params;
    };

    /// Some route matched the path, but none for this method.
    struct method_not_allowed {
        /// Methods that do have a route for the path, in alphabetical order.
        std::vector<std::string> allowed_methods;
    };

    /// No route matched the path.
    struct not_found {};

    /// Outcome of looking up a request.
    using match_result = std::variant<found, method_not_allowed, not_found>;

    /// Registers a handler; throws std::invalid_argument for a malformed pattern or one that
    /// matches the same paths as a route already registered for the method.
    ///
    /// body_limit is the largest request body the route accepts; larger ones get 413.
    void add(std::string method, std::string_view pattern, route_handler handler,
             std::size_t body_limit = limits::request_body_limit);

    /// Returns the body limit of the route for a method and path, or the default when none matches.
    [[nodiscard]] std::size_t body_limit(std::string_view method, std::string_view path) const;

    /// Returns the largest body limit of any route.
    [[nodiscard]] std::size_t largest_body_limit() const;

    /// Looks up the route for a method and a path without query string.
    [[nodiscard]] match_result match(std::string_view method, std::string_view path) const;

private:
    struct route {
        std::string method;
        std::string pattern;
        std::vector<std::string> segments;
        route_handler handler;
        std::size_t body_limit;
    };

    [[nodiscard]] const route* find(std::string_view method, const std::vector<std::string_view>& segments) const;

    // Kept from most to least specific, so the first route of a method that
    // matches a path is the one to answer it.
    std::vector<route> routes_;
};

}  // namespace cloverhub
