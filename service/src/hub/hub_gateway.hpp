#pragma once

#include "hub/chat_hub.hpp"
#include "hub/store_directory.hpp"
#include "realtime_events.hpp"
#include "router.hpp"
#include "service_context.hpp"
#include "websocket_upgrade.hpp"

#include <memory>

namespace cloverhub::hub {

/// Where the hub meets HTTP: the negotiate route, the WebSocket upgrade at "/hubs/chat", and
/// the events that REST handlers announce.
class hub_gateway final : public websocket_upgrade,
                          public realtime_events,
                          public std::enable_shared_from_this<hub_gateway> {
public:
    /// Path of the hub endpoint.
    static constexpr std::string_view hub_path = "/hubs/chat";

    /// Creates the hub over the context, which must outlive the gateway.
    explicit hub_gateway(service_context& context);

    /// Registers "POST /hubs/chat/negotiate".
    void add_routes(router& routes);

    std::optional<api_response> try_upgrade(
        boost::beast::tcp_stream& stream,
        boost::beast::http::request<boost::beast::http::string_body>& request) override;
    void close_all() override;

    void to_user(std::string_view user_id, std::string_view event, const nlohmann::json& arguments) override;
    void to_group(std::string_view group, std::string_view event, const nlohmann::json& arguments) override;
    void to_audience(const std::vector<std::string>& groups, const std::vector<std::string>& user_ids,
                     std::string_view event, const nlohmann::json& arguments) override;
    bool is_online(std::string_view user_id) override;
    void sessions_ended(std::string_view user_id) override;

private:
    api_response negotiate(const route_context& route);

    service_context& context_;
    store_directory directory_;
    chat_hub hub_;
};

}  // namespace cloverhub::hub
