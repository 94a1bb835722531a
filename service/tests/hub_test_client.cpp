/*
 * Implements a blocking hub client for tests. It connects a WebSocket to the loopback port,
 * performs the JSON protocol handshake, writes invocations, and reads messages one at a time on
 * its own io_context. signed_in first negotiates over HTTP for a connection token, then passes
 * that token with the access token in the query. next() queues parsed records, hides pings and
 * turns any read error, the silence timeout included, into the end of the stream.
 */
#include "hub_test_client.hpp"

#include "hub/hub_protocol.hpp"
#include "test_client.hpp"

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/verb.hpp>

#include <stdexcept>

namespace cloverhub::testing {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

// Guards against a hang only; nothing is measured against it.
constexpr std::chrono::seconds silence_limit{10};

std::string record(const nlohmann::json& message)
{
    // Each message sent is its JSON text followed by the record separator.
    return message.dump() + hub::record_separator;
}

}  // namespace

hub_test_client::hub_test_client(std::uint16_t port, const std::string& target) : socket_(io_)
{
    beast::get_lowest_layer(socket_).connect({boost::asio::ip::make_address("127.0.0.1"), port});
    // The handshake and idle timeouts both use the silence limit, and keep-alive pings are off, so
    // a silent server times the stream out.
    socket_.set_option(websocket::stream_base::timeout{silence_limit, silence_limit, false});
    socket_.handshake("127.0.0.1", target);
    socket_.text(true);
    socket_.write(boost::asio::buffer(record({{"protocol", "json"}, {"version", 1}})));
    const auto answer = next();
    // The hub answers an accepted handshake with an empty object. Anything else, or no answer at
    // all, throws.
    if (!answer || *answer != nlohmann::json::object()) throw std::runtime_error("the hub refused the handshake");
}

std::unique_ptr<hub_test_client> hub_test_client::signed_in(std::uint16_t port, const std::string& access_token)
{
    test_connection http{port};
    auto request = make_request(beast::http::verb::post, "/hubs/chat/negotiate?negotiateVersion=1");
    request.set(beast::http::field::authorization, "Bearer " + access_token);
    const auto response = http.exchange(std::move(request));
    if (response.result_int() != 200) throw std::runtime_error("negotiation refused: " + response.body());
    const auto token = nlohmann::json::parse(response.body())["connectionToken"].get<std::string>();
    return std::make_unique<hub_test_client>(port, "/hubs/chat?id=" + token + "&access_token=" + access_token);
}

std::string hub_test_client::invoke(std::string_view method, std::string_view argument)
{
    // Ids count up from 1 for each client, so until_completion can match a completion to its
    // invocation.
    const auto id = std::to_string(++invocations_);
    socket_.write(boost::asio::buffer(
        record({{"type", 1}, {"invocationId", id}, {"target", method}, {"arguments", {argument}}})));
    return id;
}

std::optional<nlohmann::json> hub_test_client::next()
{
    while (true) {
        while (!records_.empty()) {
            auto message = std::move(records_.front());
            records_.pop_front();
            if (message.value("type", 0) != static_cast<int>(hub::message_type::ping)) return message;
        }
        if (ended_) return std::nullopt;
        // Read asynchronously so that the stream's silence limit applies.
        beast::error_code error;
        bool read = false;
        socket_.async_read(buffer_, [&](beast::error_code result, std::size_t) {
            error = result;
            read = true;
        });
        // Not run(): the stream's silence timer stays pending after the read.
        io_.restart();
        while (!read) io_.run_one();
        if (error) {
            ended_ = true;
            // The error is kept for ended_by_silence. Since the record queue is already empty,
            // continue leads straight to the ended_ check and returns nothing.
            end_ = error;
            continue;
        }
        auto text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        // One WebSocket message may carry several records, and each is parsed and queued in order.
        for (const auto& part : hub::take_records(text)) records_.push_back(nlohmann::json::parse(part));
    }
}

std::vector<nlohmann::json> hub_test_client::until_completion(const std::string& invocation_id)
{
    std::vector<nlohmann::json> messages;
    while (auto message = next()) {
        messages.push_back(*message);
        // The loop stops at the matching completion, or returns what it has gathered when the
        // connection ends first.
        if (message->value("type", 0) == static_cast<int>(hub::message_type::completion) &&
            message->value("invocationId", "") == invocation_id) {
            break;
        }
    }
    return messages;
}

}  // namespace cloverhub::testing
