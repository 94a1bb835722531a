/*
 * Connects the hub to HTTP. negotiate reserves a connection for the signed-in caller. The client
 * then upgrades at the hub path with that connection's id, and try_upgrade checks the caller and
 * the token before handing the socket to a websocket_session attached to the hub. The remaining
 * methods forward events and session endings from REST handlers to the hub.
 */
#include "hub/hub_gateway.hpp"

#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/request_info.hpp"
#include "hub/websocket_session.hpp"
#include "security/random.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::hub {

namespace {

// Only what the checks below read: the target and the bearer header.
api_request header_view(const boost::beast::http::request<boost::beast::http::string_body>& request)
{
    // Only the method, the target and the Authorization header are copied.
    api_request view;
    view.method = std::string(request.method_string());
    view.target = std::string(request.target());
    const auto authorization = request.find(boost::beast::http::field::authorization);
    if (authorization != request.end()) view.headers.emplace_back("Authorization", std::string(authorization->value()));
    return view;
}

}  // namespace

// directory_ is declared before hub_, so it is built first and the hub's reference to it is valid.
// Each new id comes from security::new_token.
hub_gateway::hub_gateway(service_context& context)
    : context_(context), directory_(context), hub_(directory_, [] { return security::new_token(); })
{
}

void hub_gateway::add_routes(router& routes)
{
    routes.add("POST", std::string(hub_path) + "/negotiate",
               [this](const route_context& route) { return negotiate(route); });
}

api_response hub_gateway::negotiate(const route_context& route)
{
    const auto caller = api::require_identity(context_, route.request);
    auto answer = hub_.negotiate(caller.user_id, chat_hub::clock::now());
    // The hub refuses only when the user already holds the most connections allowed, and that
    // refusal is answered as 429.
    if (!answer) throw api_error{429, answer.error()};
    return {200, {{"Content-Type", "application/json"}}, std::move(*answer)};
}

std::optional<api_response> hub_gateway::try_upgrade(
    boost::beast::tcp_stream& stream, boost::beast::http::request<boost::beast::http::string_body>& request)
{
    const auto view = header_view(request);
    // Returning a response rejects the upgrade over HTTP; returning nullopt means the stream was
    // handed to a session.
    if (view.path() != hub_path) return error_response(404, "Not found");

    // Browsers cannot set headers on a WebSocket, so their access token travels in the query;
    // other clients send the usual bearer header.
    const auto query_token = api::query_parameter(view, "access_token");
    const auto caller = query_token ? api::identify(context_, *query_token) : api::optional_identity(context_, view);
    if (!caller) return error_response(401, "Sign in to connect");
    const auto connection_token = api::query_parameter(view, "id");
    const auto now = chat_hub::clock::now();
    // Checking before the session is made leaves the stream unmoved, so a refused token still gets
    // an ordinary 404 answer. The same now is then passed to attach.
    if (!connection_token || !hub_.can_attach(*connection_token, caller->user_id, now)) {
        return error_response(404, "No connection with this id");
    }

    // shared_from_this requires the gateway to be owned by a shared_ptr. attach receives the
    // session as a weak_ptr.
    auto session = std::make_shared<websocket_session>(std::move(stream), hub_, shared_from_this(),
                                                       std::chrono::seconds(context_.options().hub_ping_seconds));
    const auto connection_id = hub_.attach(*connection_token, caller->user_id, caller->session_id, session, now);
    // expires_at_ms counts milliseconds since the system clock's epoch; it is converted to a
    // system_clock time point and passed to run.
    const auto expiry = std::chrono::system_clock::time_point(std::chrono::milliseconds(caller->expires_at_ms));
    session->run(std::move(request), *connection_id, expiry);
    return std::nullopt;
}

void hub_gateway::close_all()
{
    hub_.close_all("Service is stopping");
}

void hub_gateway::to_user(std::string_view user_id, std::string_view event, const nlohmann::json& arguments)
{
    hub_.send_to_user(user_id, event, arguments);
}

void hub_gateway::to_group(std::string_view group, std::string_view event, const nlohmann::json& arguments)
{
    hub_.send_to_group_named(std::string(group), event, arguments);
}

void hub_gateway::to_audience(const std::vector<std::string>& groups, const std::vector<std::string>& user_ids,
                              std::string_view event, const nlohmann::json& arguments)
{
    hub_.send_to_audience(groups, user_ids, event, arguments);
}

bool hub_gateway::is_online(std::string_view user_id)
{
    return hub_.is_online(user_id);
}

void hub_gateway::sessions_ended(std::string_view user_id)
{
    hub_.close_ended_sessions(user_id);
}

}  // namespace cloverhub::hub
