/*
 * Runs the whole service inside a test process. SetUp picks a fresh temporary folder and fast
 * settings. start opens the context with a clock the test can shift, builds the routes, starts the
 * server on a free port, then records that port and the public address and runs the server on its
 * own thread. stop undoes this in reverse order. call sends each request on a new connection and
 * parses the reply as JSON without throwing.
 */
#include "api_fixture.hpp"

#include "domains.hpp"
#include "service_routes.hpp"
#include "test_client.hpp"

#include <unistd.h>

namespace cloverhub::testing {

namespace http = boost::beast::http;

void api_server::SetUp()
{
    // The process id plus a per-process counter keep the folders of parallel test processes and of
    // fixtures within one run apart.
    static int instance = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("cloverhub-api-test-" + std::to_string(::getpid()) + "-" + std::to_string(++instance));
    // Leftovers from an earlier run with the same name are removed first.
    std::filesystem::remove_all(root_);
    // Port 0 lets the system pick a free port; the real one is read back from the endpoint.
    options_.port = 0;
    options_.data_dir = root_ / "data";
    options_.dev_mail = true;
    options_.fast_password_hashing = true;
    start();
}

void api_server::TearDown()
{
    stop();
    std::filesystem::remove_all(root_);
}

void api_server::start()
{
    const auto system = service_context::system_clock();
    auto opened = service_context::open(
        options_, [this, system] { return system() + offset_ms_; }, hashing_);
    // An ASSERT in a void helper records the failure and returns from start, leaving the later
    // steps undone.
    ASSERT_TRUE(opened.has_value()) << opened.error();
    context_ = *opened;
    auto routes = make_service_router();
    register_domain_routes(routes, context_);
    const auto upgrade = add_live_routes(routes);
    server_ = std::make_unique<server>(options_, std::move(routes), log_);
    if (upgrade) server_->set_websocket_upgrade(upgrade);
    const auto endpoint = server_->start();
    ASSERT_TRUE(endpoint.has_value()) << endpoint.error();
    port_ = endpoint->port();
    // The public address can only be set once the port is known; upload and playback addresses are
    // built from it.
    context_->set_public_url(base_url(*endpoint));
    // Attaching the server's scheduler is what lets run_later tasks, such as video processing,
    // run.
    context_->attach_scheduler(server_->scheduler());
    thread_ = std::thread([this] { server_->run(); });
}

void api_server::stop()
{
    // The joinable check lets stop run after a failed start or a second time.
    if (thread_.joinable()) {
        server_->request_stop();
        thread_.join();
    }
    // The server goes before the context, so the context outlives it and any task the server
    // drops.
    server_.reset();
    context_.reset();
}

void api_server::restart()
{
    stop();
    start();
}

api_reply api_server::call(const api_call& request)
{
    test_connection connection{port_};
    auto message = make_request(request.method, request.target);
    if (!request.token.empty()) {
        message.set(http::field::authorization, "Bearer " + request.token);
    }
    for (const auto& [name, value] : request.headers) {
        message.set(name, value);
    }
    if (request.raw_body) {
        message.body() = *request.raw_body;
        // A raw body keeps a content type the caller set, such as the multipart form of an upload.
        if (message.count(http::field::content_type) == 0) {
            message.set(http::field::content_type, "application/json");
        }
    } else if (request.body) {
        message.body() = request.body->dump();
        message.set(http::field::content_type, "application/json");
    }
    const auto response = connection.exchange(std::move(message));
    api_reply reply{response.result_int(), nullptr};
    if (!response.body().empty()) {
        // With exceptions off, a body that is not JSON becomes a discarded value instead of
        // throwing.
        reply.body = nlohmann::json::parse(response.body(), nullptr, false);
    }
    return reply;
}

nlohmann::json api_server::register_user(const std::string& email, const std::string& password,
                                         const std::string& first_name)
{
    const auto reply = call({http::verb::post, "/api/auth/register",
                             nlohmann::json{{"email", email},
                                            {"password", password},
                                            {"firstName", first_name},
                                            {"lastName", "User"},
                                            {"themePreference", "light"}}});
    EXPECT_EQ(reply.status, 200u) << reply.body.dump();
    return reply.body;
}

nlohmann::json api_server::latest_mail(const std::string& email)
{
    const auto reply = call({http::verb::get, "/api/dev/mail?email=" + email});
    EXPECT_EQ(reply.status, 200u) << reply.body.dump();
    // An answer without "mail" gives an empty object.
    return reply.body.value("mail", nlohmann::json::object());
}

std::string link_parameter(const std::string& link, const std::string& name)
{
    const auto start = link.find(name + "=");
    if (start == std::string::npos) {
        return {};
    }
    const auto value = start + name.size() + 1;
    // Example: in "a?token=ab&userId=7" with name "token", value points past "token=" and the
    // substring stops at '&', giving "ab"; with no later '&', the subtraction from npos takes the
    // rest of the link.
    return link.substr(value, link.find('&', value) - value);
}

}  // namespace cloverhub::testing
