/*
 * Integration tests check that ending a session, in each of seven ways, closes the hub connections
 * opened under it. Where the case expects it, the account's other session keeps working.
 * hub_sessions signs one account in twice and opens a hub client for each session.
 * end_first_session then applies the ending through the HTTP API, using the mailed reset link, a
 * clock advance or the second session as each case needs. close_message_of reads until the hub's
 * close message. A separate hub_limits test checks that negotiation is bounded per user.
 */
#include "hub/hub_limits.hpp"
#include "hub_server_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto post = http::verb::post;
constexpr auto get = http::verb::get;
constexpr auto del = http::verb::delete_;

// Every way a session ends; each must close the hub connections opened under it.
enum class session_end {
    sign_out,
    sign_out_with_refresh_token_only,
    sign_out_other_devices,
    sign_out_one_device,
    password_reset,
    account_deletion,
    refresh_token_reused,
};

struct session_end_case {
    const char* name;
    session_end how;
    /// Whether the account's other session lives on.
    bool other_session_lives;
};

void PrintTo(const session_end_case& c, std::ostream* out)
{
    *out << c.name;
}

class hub_sessions : public hub_server, public ::testing::WithParamInterface<session_end_case> {
protected:
    static constexpr const char* email = "lifecycle@example.com";
    static constexpr const char* password = "correct horse";

    // Ends session `first` the way the case says; `second` is another session of the account.
    void end_first_session(session_end how, const json& first, const json& second)
    {
        const std::string first_token = first["token"];
        const std::string first_refresh = first["refreshToken"];
        const std::string second_token = second["token"];
        switch (how) {
            case session_end::sign_out:
                ASSERT_EQ(call({post, "/api/auth/logout", json{{"refreshToken", first_refresh}}, first_token}).status,
                          200u);
                break;
            case session_end::sign_out_with_refresh_token_only:
                ASSERT_EQ(call({post, "/api/auth/logout", json{{"refreshToken", first_refresh}}}).status, 200u);
                break;
            case session_end::sign_out_other_devices:
                // Signing out other devices is called from the second session, so it ends the
                // first while the second lives on.
                ASSERT_EQ(call({del, "/api/user/sessions", {}, second_token}).status, 200u);
                break;
            case session_end::sign_out_one_device: {
                std::string id;
                // The first session lists the sessions so that isCurrent marks its own id. The
                // second session then deletes exactly that id.
                const auto listed = call({get, "/api/user/sessions", {}, first_token});
                for (const auto& session : listed.body["sessions"]) {
                    if (session["isCurrent"] == true) id = session["id"];
                }
                ASSERT_EQ(call({del, "/api/user/sessions/" + id, {}, second_token}).status, 200u);
                break;
            }
            case session_end::password_reset: {
                // A reset request mails a link, and the token parameter of the latest mail to the
                // account is used to set a new password.
                ASSERT_EQ(call({post, "/api/auth/forgot-password", json{{"email", email}}}).status, 200u);
                const auto token = link_parameter(latest_mail(email)["link"], "token");
                ASSERT_EQ(
                    call({post, "/api/auth/reset-password", json{{"token", token}, {"newPassword", "new password"}}})
                        .status,
                    200u);
                break;
            }
            case session_end::account_deletion:
                // Deleting the account with its password is expected to end both sessions, so both
                // hub connections should close.
                ASSERT_EQ(call({del, "/api/user/account", json{{"password", password}}, first_token}).status, 200u);
                break;
            case session_end::refresh_token_reused:
                // The first refresh rotates the token and succeeds. Replaying the old token five
                // minutes later gets a 401, and the session it came from is expected to close.
                ASSERT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", first_refresh}}}).status, 200u);
                // Past any grace a repeat of a just-rotated token may get.
                advance(std::chrono::minutes{5});
                ASSERT_EQ(call({post, "/api/auth/refresh", json{{"refreshToken", first_refresh}}}).status, 401u);
                break;
        }
    }
};

// Reads up to the hub's close message; nothing when the connection ends without one.
std::optional<json> close_message_of(hub_test_client& client)
{
    // Any message other than a close is read past. next() yields nothing once the connection ends
    // or stays silent, which ends the loop.
    while (auto message = client.next()) {
        if (message->value("type", 0) == static_cast<int>(hub::message_type::close)) return message;
    }
    return std::nullopt;
}

TEST_P(hub_sessions, an_ended_session_closes_its_connections_and_only_those)
{
    const auto first = register_user(email, password);
    // Logging in again gives the same account a second, separate session.
    const auto second = call({post, "/api/auth/login", json{{"email", email}, {"password", password}}}).body;
    const auto first_hub = hub_test_client::signed_in(port(), first["token"]);
    const auto second_hub = hub_test_client::signed_in(port(), second["token"]);

    end_first_session(GetParam().how, first, second);

    const auto closed = close_message_of(*first_hub);
    ASSERT_TRUE(closed.has_value()) << "the connection of the ended session stays open";
    // Every ending expects the same reason and a close that forbids reconnecting.
    EXPECT_EQ((*closed)["error"], "Session ended");
    EXPECT_EQ((*closed)["allowReconnect"], false);
    // Nothing may arrive after the close. next() returns nothing on the connection's end or on its
    // silence.
    EXPECT_FALSE(first_hub->next().has_value()) << "nothing follows the close message";

    if (GetParam().other_session_lives) {
        // A completion to JoinCommunity shows the second connection still works after the first
        // was closed.
        const auto answer = second_hub->until_completion(second_hub->invoke("JoinCommunity", community_));
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(answer.back().value("type", 0), static_cast<int>(hub::message_type::completion));
    } else {
        // Where the ending reaches the whole account, the second connection must get a close
        // message too.
        EXPECT_TRUE(close_message_of(*second_hub).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    every_way, hub_sessions,
    ::testing::Values(session_end_case{"sign_out", session_end::sign_out, true},
                      session_end_case{"sign_out_with_refresh_token_only",
                                       session_end::sign_out_with_refresh_token_only, true},
                      session_end_case{"sign_out_other_devices", session_end::sign_out_other_devices, true},
                      session_end_case{"sign_out_one_device", session_end::sign_out_one_device, true},
                      session_end_case{"password_reset", session_end::password_reset, false},
                      session_end_case{"account_deletion", session_end::account_deletion, false},
                      session_end_case{"refresh_token_reused", session_end::refresh_token_reused, true}),
    [](const auto& info) { return std::string(info.param.name); });

class hub_limits : public hub_server {};

TEST_F(hub_limits, negotiation_past_the_connections_of_one_user_is_refused_with_a_reason)
{
    const auto negotiate = [&](const user& who) {
        return call({post, "/hubs/chat/negotiate", json::object(), who.token});
    };
    // Negotiating alone, with no WebSocket opened, counts toward the per-user bound, so exactly
    // max_connections_per_user negotiations succeed.
    for (std::size_t held = 0; held < hub::limits::max_connections_per_user; ++held) {
        ASSERT_EQ(negotiate(member_).status, 200u) << held;
    }
    const auto refused = negotiate(member_);
    // One more negotiation is refused with 429 and a JSON body whose message names the reason.
    EXPECT_EQ(refused.status, 429u);
    EXPECT_EQ(refused.body["success"], false);
    EXPECT_NE(refused.body.value("message", "").find("Too many live connections"), std::string::npos) << refused.body;
    // A different user can still negotiate, so the bound is not shared across users.
    EXPECT_EQ(negotiate(paid_).status, 200u) << "the bound is per user";
}

}  // namespace
}  // namespace cloverhub::testing
