/*
 * Tests the bound on a connection's outbound bytes in two steps. First outbound_queue is tested
 * alone, counting frame sizes against its limit. Then a websocket_session runs over a loopback
 * socket whose client joins a room and stops reading. The main thread drives a chat_hub and the
 * session on one io_context, floods the room, and expects the hub to drop the connection and free
 * the session. A client thread coordinates through atomic flags and a promise, which hold it back
 * from reading until the server side has been checked.
 */
#include "hub/outbound_queue.hpp"
#include "hub/websocket_session.hpp"

#include "fake_hub_directory.hpp"
#include "hub_test_client.hpp"

#include <boost/beast/http/read.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace cloverhub::hub {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;

shared_frame frame_of(std::size_t bytes)
{
    // Each frame is a shared, immutable string of one repeated letter, so only its length matters
    // to the queue.
    return std::make_shared<const std::string>(bytes, 'x');
}

TEST(outbound_queue, counts_the_bytes_it_holds_and_refuses_what_would_pass_the_limit)
{
    outbound_queue queue{100};
    EXPECT_TRUE(queue.push(frame_of(60)));
    EXPECT_TRUE(queue.push(frame_of(40))) << "up to the limit exactly";
    EXPECT_EQ(queue.bytes(), 100u);
    // With 60 + 40 = 100 held, a push is refused when held bytes plus the frame would pass the
    // limit, so 100 + 1 fails.
    EXPECT_FALSE(queue.push(frame_of(1)));
    EXPECT_EQ(queue.size(), 2u) << "a refused frame leaves the queue as it was";
    EXPECT_EQ(queue.bytes(), 100u);

    queue.pop();
    EXPECT_EQ(queue.bytes(), 40u);
    EXPECT_EQ(queue.front()->size(), 40u);
    // After popping the 60-byte frame, 40 bytes remain. 40 + 61 = 101 passes the limit, while 40 +
    // 60 = 100 reaches it exactly.
    EXPECT_FALSE(queue.push(frame_of(61)));
    EXPECT_TRUE(queue.push(frame_of(60)));

    // One frame shared by many queues is counted by each of them.
    const auto shared = frame_of(30);
    outbound_queue other{100};
    EXPECT_TRUE(other.push(shared));
    EXPECT_EQ(other.bytes(), 30u);

    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.bytes(), 0u);
    EXPECT_FALSE(queue.push(frame_of(101))) << "a frame larger than the whole limit never fits";
}

// One session over a real loopback socket whose client joins a room and then stops reading.
TEST(websocket_session, a_client_that_stops_reading_is_cut_off_and_freed)
{
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io, {asio::ip::make_address("127.0.0.1"), 0}};
    fake_directory directory;
    directory.grants = {{"u1", "room:r1"}};
    int next_id = 0;
    chat_hub hub{directory, [&] { return "id" + std::to_string(++next_id); }};
    const auto now = chat_hub::clock::now();
    const auto token = nlohmann::json::parse(*hub.negotiate("u1", now))["connectionToken"].get<std::string>();

    std::atomic<bool> joined{false};
    std::atomic<bool> client_done{false};
    std::promise<void> read_again;
    bool cut_off = false;
    std::thread client([&, port = acceptor.local_endpoint().port()] {
        try {
            testing::hub_test_client hub_client{port, "/hubs/chat"};
            hub_client.until_completion(hub_client.invoke("JoinRoom", "r1"));
            joined = true;
            read_again.get_future().wait();
            // Whatever was still in flight arrives, then the connection's end.
            while (hub_client.next()) {
            }
            // A silence timeout means the server left the socket open. Any other end means the
            // server closed it.
            cut_off = !hub_client.ended_by_silence();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "client: " << error.what();
        }
        client_done = true;
    });

    auto stream = acceptor.accept();
    beast::flat_buffer buffer;
    beast::http::request<beast::http::string_body> upgrade;
    beast::http::read(stream, buffer, upgrade);
    auto session =
        std::make_shared<websocket_session>(beast::tcp_stream{std::move(stream)}, hub, nullptr, std::chrono::hours{1});
    const auto connection = hub.attach(token, "u1", "s1", session, now);
    ASSERT_TRUE(connection.has_value());
    session->run(std::move(upgrade), *connection, std::chrono::system_clock::now() + std::chrono::hours{1});
    const std::weak_ptr<websocket_session> watched = session;
    // After this reset the test holds only a weak pointer, so watched expiring shows that nothing
    // else still keeps the session or its queue.
    session.reset();
    while (!joined && !client_done) io.run_one_for(std::chrono::milliseconds{10});

    // Far more than the socket buffers and the queue's limit together can hold.
    const nlohmann::json message = nlohmann::json::array({std::string(60 * 1024, 'x')});
    constexpr std::size_t most_frames = 2000;
    std::size_t frames = 0;
    // Each round broadcasts one 60 KiB frame and polls the loop. The cap of 2000 frames, about 117
    // MiB, ends the flood if the hub never drops the connection.
    while (hub.connection_count() == 1 && frames < most_frames) {
        hub.send_to_group(group_kind::room, "r1", "ReceiveMessage", message);
        io.poll();
        ++frames;
    }
    EXPECT_EQ(hub.connection_count(), 0u) << "still connected after " << frames << " frames";
    // Cancelled operations finish on the next turns of the loop, and with them the session.
    for (int turn = 0; turn < 100 && !watched.expired(); ++turn) io.run_one_for(std::chrono::milliseconds{10});
    EXPECT_TRUE(watched.expired()) << "the session and its queue are still held";

    // The client may read again only now, so it cannot drain the backlog before the cut-off and
    // the release have been checked.
    read_again.set_value();
    while (!client_done) io.run_one_for(std::chrono::milliseconds{10});
    client.join();
    EXPECT_TRUE(cut_off) << "the client's socket was left open";
}

}  // namespace
}  // namespace cloverhub::hub
