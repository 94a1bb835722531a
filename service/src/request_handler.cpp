#include "request_handler.hpp"

#include "common/api_error.hpp"

#include <exception>
#include <iostream>
#include <memory>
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

// A throwing handler must cost one request, not the whole service.
template <class Produce>
auto answer_safely(std::string_view method, std::string_view path, Produce&& produce) -> decltype(produce())
{
    try {
        return produce();
    } catch (const api_error& refusal) {
        return error_response(refusal.status(), refusal.message());
    } catch (const std::exception& error) {
        // The operator sees what went wrong; the client learns nothing of the internals.
        std::cerr << "internal error in " << method << ' ' << path << ": " << error.what() << std::endl;
        return error_response(500, "Internal server error");
    }
}

}  // namespace

request_handler::request_handler(router routes, cors_policy cors) : routes_(std::move(routes)), cors_(std::move(cors))
{
}

route_result request_handler::start(const api_request& request) const
{
    // Any OPTIONS request carrying an Origin is treated as a preflight, whatever
    // the path: answering unknown paths too lets the browser go on to the real
    // request and show its 404 instead of an opaque CORS failure.
    if (request.method == "OPTIONS") {
        if (const auto origin = request.header("Origin")) {
            return cors_.preflight(request, *origin);
        }
    }
    auto result = route(request);
    if (auto* deferred = std::get_if<deferred_response>(&result)) {
        return guard(request, std::move(*deferred));
    }
    apply_cors(request.header("Origin"), std::get<api_response>(result));
    return result;
}

api_response request_handler::handle(const api_request& request) const
{
    auto result = start(request);
    if (auto* deferred = std::get_if<deferred_response>(&result)) {
        deferred->work();
        return deferred->finish();
    }
    return std::move(std::get<api_response>(result));
}

std::size_t request_handler::body_limit(std::string_view method, std::string_view target) const
{
    return routes_.body_limit(method, target);
}

std::size_t request_handler::largest_body_limit() const
{
    return routes_.largest_body_limit();
}

api_response request_handler::reject(const api_request& request, unsigned status, std::string_view message) const
{
    auto response = error_response(status, message);
    apply_cors(request.header("Origin"), response);
    return response;
}

route_result request_handler::route(const api_request& request) const
{
    auto match = routes_.match(request.method, request.path());
    if (auto* found = std::get_if<router::found>(&match)) {
        return answer_safely(request.method, request.path(), [&] {
            return (*found->handler)(route_context{request, std::move(found->params)});
        });
    }
    if (const auto* refused = std::get_if<router::method_not_allowed>(&match)) {
        auto response = request.method == "OPTIONS" ? empty_response(204) : error_response(405, "Method not allowed");
        response.set_header("Allow", allow_header(refused->allowed_methods));
        return response;
    }
    return error_response(404, "Not found");
}

deferred_response request_handler::guard(const api_request& request, deferred_response deferred) const
{
    // Work that fails on its worker thread is reported by finish, on the I/O thread, like any
    // handler's failure; the request is gone by then, so what the answer needs is copied.
    auto failure = std::make_shared<std::exception_ptr>();
    const auto origin = request.header("Origin");
    return {[failure, work = std::move(deferred.work)] {
                try {
                    work();
                } catch (...) {
                    *failure = std::current_exception();
                }
            },
            [this, failure, finish = std::move(deferred.finish), method = request.method,
             path = std::string{request.path()}, origin = origin ? std::optional<std::string>{*origin} : std::nullopt] {
                auto response = answer_safely(method, path, [&] {
                    if (*failure) {
                        std::rethrow_exception(*failure);
                    }
                    return finish();
                });
                apply_cors(origin, response);
                return response;
            }};
}

void request_handler::apply_cors(std::optional<std::string_view> origin, api_response& response) const
{
    if (origin && cors_.allows(*origin)) {
        cors_.decorate(response, *origin);
    }
}

}  // namespace cloverhub
