#pragma once

#include "api_message.hpp"
#include "cors_policy.hpp"
#include "router.hpp"

#include <optional>
#include <string_view>

namespace cloverhub {

/// Turns a complete request into its response: routing, CORS and error bodies.
///
/// It is a pure function of the request, so every decision it makes can be
/// tested without a socket.
class request_handler {
public:
    /// Creates a handler over a route table and an origin policy.
    request_handler(router routes, cors_policy cors);

    /// Answers one request, or hands back the slow work its answer needs (see deferred_response).
    ///
    /// A deferred answer's `finish` already carries the error mapping and CORS headers that an
    /// immediate answer gets, so the connection only runs the two halves on their threads.
    [[nodiscard]] route_result start(const api_request& request) const;

    /// Answers one request on the calling thread, running any deferred work in place; for tests
    /// and tools that have no worker threads.
    [[nodiscard]] api_response handle(const api_request& request) const;

    /// Returns the largest body the route for this method and target accepts.
    [[nodiscard]] std::size_t body_limit(std::string_view method, std::string_view target) const;

    /// Returns the largest body any route accepts; headers are read under this limit.
    [[nodiscard]] std::size_t largest_body_limit() const;

    /// Answers a request refused before routing (e.g. 413), keeping the CORS headers so a browser can read why.
    [[nodiscard]] api_response reject(const api_request& request, unsigned status, std::string_view message) const;

private:
    route_result route(const api_request& request) const;
    deferred_response guard(const api_request& request, deferred_response deferred) const;
    void apply_cors(std::optional<std::string_view> origin, api_response& response) const;

    router routes_;
    cors_policy cors_;
};

}  // namespace cloverhub
