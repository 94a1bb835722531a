#include "request_handler.hpp"

#include "common/api_error.hpp"

#include <exception>
#include <iostream>
#include <string>
#include <variant>

namespace cloverhub {

namespace {

std::string allow_header(const std::vector<std::string>& methods)
{
    std::string value;
    for (const auto& method : methods) {
        value += method;
        value += ", ";
    }
    // OPTIONS is answered for every known path, so it always belongs in the list.
    value += "OPTIONS";
    return value;
}

}  // namespace

request_handler::request_handler(router routes, cors_policy cors)
    : routes_(std::move(routes)), cors_(std::move(cors))
{
}

api_response request_handler::handle(const api_request& request) const
{
    // Any OPTIONS request carrying an Origin is treated as a preflight, whatever
    // the path: answering unknown paths too lets the browser go on to the real
    // request and show its 404 instead of an opaque CORS failure.
    if (request.method == "OPTIONS") {
        if (const auto origin = request.header("Origin")) {
            return cors_.preflight(request, *origin);
        }
    }
    auto response = route(request);
    apply_cors(request, response);
    return response;
}

std::size_t request_handler::body_limit(std::string_view method, std::string_view target) const
{
    return routes_.body_limit(method, target);
}

std::size_t request_handler::largest_body_limit() const
{
    return routes_.largest_body_limit();
}

api_response request_handler::reject(const api_request& request, unsigned status,
                                     std::string_view message) const
{
    auto response = error_response(status, message);
    apply_cors(request, response);
    return response;
}

api_response request_handler::route(const api_request& request) const
{
    auto match = routes_.match(request.method, request.path());
    if (auto* found = std::get_if<router::found>(&match)) {
        // A throwing handler must cost one request, not the whole service.
        try {
            return (*found->handler)(route_context{request, std::move(found->params)});
        } catch (const api_error& refusal) {
            return error_response(refusal.status(), refusal.message());
        } catch (const std::exception& error) {
            // The operator sees what went wrong; the client learns nothing of the internals.
            std::cerr << "internal error in " << request.method << ' ' << request.path() << ": "
                      << error.what() << std::endl;
            return error_response(500, "Internal server error");
        }
    }
    if (const auto* refused = std::get_if<router::method_not_allowed>(&match)) {
        auto response = request.method == "OPTIONS" ? empty_response(204)
                                                    : error_response(405, "Method not allowed");
        response.set_header("Allow", allow_header(refused->allowed_methods));
        return response;
    }
    return error_response(404, "Not found");
}

void request_handler::apply_cors(const api_request& request, api_response& response) const
{
    const auto origin = request.header("Origin");
    if (origin && cors_.allows(*origin)) {
        cors_.decorate(response, *origin);
    }
}

}  // namespace cloverhub
