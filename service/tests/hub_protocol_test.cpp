/*
 * Unit tests of the hub's JSON text protocol functions, needing no server, since each takes and
 * returns strings or JSON. They cover splitting text into records at the record separator,
 * checking the handshake, parsing client messages and producing server frames.
 */
#include "hub/hub_protocol.hpp"

#include <gtest/gtest.h>

namespace cloverhub::hub {
namespace {

TEST(hub_protocol, splits_records_and_keeps_an_incomplete_tail)
{
    std::string buffer = std::string("{\"a\":1}") + record_separator + "{\"b\":2}" + record_separator + "{\"c\"";
    // take_records removes every complete record from the buffer and leaves the unfinished tail in
    // place for later text.
    EXPECT_EQ(take_records(buffer), (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
    EXPECT_EQ(buffer, "{\"c\"");
    buffer += std::string(":3}") + record_separator;
    // Appending the rest completes the tail, which then comes out whole and leaves the buffer
    // empty.
    EXPECT_EQ(take_records(buffer), (std::vector<std::string>{"{\"c\":3}"}));
    EXPECT_TRUE(buffer.empty());
}

TEST(hub_protocol, accepts_only_the_json_protocol_version_one)
{
    const struct {
        const char* record;
        bool accepted;
    } cases[] = {
        {R"({"protocol":"json","version":1})", true},
        {R"({"protocol":"messagepack","version":1})", false},
        {R"({"protocol":"json","version":2})", false},
        {R"({"protocol":"json","version":"1"})", false},
        {R"({"protocol":"json"})", false},
        {R"(["json",1])", false},
        {"not json", false},
    };
    // Only protocol "json" with the number 1 as version is accepted. The string "1", a missing
    // version, another protocol, an array and invalid JSON are all refused.
    for (const auto& c : cases) EXPECT_EQ(check_handshake(c.record).has_value(), c.accepted) << c.record;
    // An accepted handshake is answered by an empty object, and a refusal carries its reason under
    // "error".
    EXPECT_EQ(handshake_response(std::nullopt), std::string("{}") + record_separator);
    EXPECT_EQ(handshake_response("no"), std::string(R"({"error":"no"})") + record_separator);
}

TEST(hub_protocol, parses_invocations_and_refuses_malformed_messages)
{
    const auto invocation =
        parse_client_message(R"({"type":1,"invocationId":"7","target":"JoinRoom","arguments":["r1"]})");
    ASSERT_TRUE(invocation.has_value());
    EXPECT_EQ(invocation->type, message_type::invocation);
    EXPECT_EQ(invocation->invocation_id, "7");
    EXPECT_EQ(invocation->target, "JoinRoom");
    EXPECT_EQ(invocation->arguments, nlohmann::json::array({"r1"}));

    const auto send = parse_client_message(R"({"type":1,"target":"SendTyping","arguments":["r1"]})");
    ASSERT_TRUE(send.has_value());
    EXPECT_FALSE(send->invocation_id.has_value());
    // A ping needs nothing but its type.
    EXPECT_EQ(parse_client_message(R"({"type":6})")->type, message_type::ping);

    // Each of these is refused: a missing or empty target, non-array arguments, a numeric
    // invocationId, an unknown type, no type, a non-object, and truncated JSON.
    for (const char* bad :
         {R"({"type":1,"arguments":[]})", R"({"type":1,"target":"","arguments":[]})",
          R"({"type":1,"target":"X","arguments":"r1"})", R"({"type":1,"target":"X","invocationId":7,"arguments":[]})",
          R"({"type":9})", R"({"target":"X"})", "[1]", "{"}) {
        EXPECT_FALSE(parse_client_message(bad).has_value()) << bad;
    }
}

TEST(hub_protocol, frames_server_messages)
{
    const auto rs = std::string(1, record_separator);
    // The expected keys are in alphabetical order, the order nlohmann::json's default object
    // keeps, which is why exact string comparison works.
    EXPECT_EQ(completion_message("3", std::nullopt), R"({"invocationId":"3","type":3})" + rs);
    EXPECT_EQ(completion_message("3", "denied"), R"({"error":"denied","invocationId":"3","type":3})" + rs);
    EXPECT_EQ(invocation_message("UserOnline", nlohmann::json::array({"u1"})),
              R"({"arguments":["u1"],"target":"UserOnline","type":1})" + rs);
    EXPECT_EQ(ping_message(), R"({"type":6})" + rs);
    EXPECT_EQ(close_message("Token expired", true), R"({"allowReconnect":true,"error":"Token expired","type":7})" + rs);
    // Invalid UTF-8 from a client must not break the frame for everyone else.
    EXPECT_NO_THROW(invocation_message("ReceiveMessage", nlohmann::json::array({std::string("\xff\xfe")})));
}

}  // namespace
}  // namespace cloverhub::hub
