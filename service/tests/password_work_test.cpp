/*
 * Checks that hashing a password does not hold up the server, using a fake hasher that can be made
 * to block. For each password endpoint the test holds the fake, starts the request on its own
 * thread and waits until the request is inside the hash. It then calls /health and checks that the
 * call was answered while the hash was still held. A second test counts verifications to check
 * that every login runs exactly one, the unknown address included.
 */
#include "api_fixture.hpp"
#include "fake_password_hashing.hpp"

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto post = http::verb::post;

// Only keep a faulty service from hanging the test; nothing is timed.
constexpr auto hold_release_guard = std::chrono::seconds{5};
constexpr auto hash_start_guard = std::chrono::seconds{5};

class password_work : public api_server {
protected:
    void SetUp() override
    {
        // The server built by api_server::SetUp takes its hashing from hashing_, so the fake must
        // be stored there first.
        hashing_ = fake_;
        api_server::SetUp();
    }

    // Releases the hold after a long while unless stopped first, so that a held I/O thread
    // fails the test instead of hanging it.
    std::jthread release_eventually()
    {
        // The lambda holds its own shared_ptr to the fake, so the fake stays alive for the
        // thread's whole run.
        return std::jthread{[fake = fake_](std::stop_token stop) {
            std::mutex mutex;
            // condition_variable_any is used because it offers the wait_for overload that takes a
            // stop_token.
            std::condition_variable_any never;
            std::unique_lock lock{mutex};
            // The predicate is never true, so the wait ends only on a stop request or on the
            // timeout; release() runs in both cases.
            never.wait_for(lock, stop, hold_release_guard, [] { return false; });
            fake->release();
        }};
    }

    std::shared_ptr<fake_password_hashing> fake_ = std::make_shared<fake_password_hashing>();
};

TEST_F(password_work, other_requests_are_answered_while_a_password_is_hashed)
{
    const auto account = register_user("held@example.com", "held password");
    const auto leaving = register_user("leaving@example.com", "leaving password");
    struct slow_call {
        std::string name;
        api_call request;
        unsigned status;
    };
    // Each request must reach the password hash, even the ones that end in 401 or 400, and answer
    // with the listed status once released.
    const std::vector<slow_call> calls{
        {"login", {post, "/api/auth/login", json{{"email", "held@example.com"}, {"password", "held password"}}}, 200},
        {"login_of_unknown_address",
         {post, "/api/auth/login", json{{"email", "ghost@example.com"}, {"password", "held password"}}},
         401},
        {"register",
         {post, "/api/auth/register",
          json{{"email", "new@example.com"}, {"password", "new password"}, {"firstName", "New"}, {"lastName", "User"}}},
         200},
        {"reset_with_a_bad_link",
         {post, "/api/auth/reset-password", json{{"token", "not-a-link"}, {"newPassword", "reset password"}}},
         400},
        {"change_password",
         {post, "/api/auth/change-password",
          json{{"currentPassword", "held password"}, {"newPassword", "changed pw"}, {"confirmPassword", "changed pw"}},
          account["token"]},
         200},
        {"delete_account",
         {http::verb::delete_, "/api/user/account", json{{"password", "leaving password"}}, leaving["token"]},
         200},
    };
    for (const auto& slow : calls) {
        SCOPED_TRACE(slow.name);
        fake_->hold();
        // The guard is destroyed at the end of each pass. That requests a stop, joins the thread
        // and releases the fake once more.
        auto guard = release_eventually();
        unsigned status = 0;
        std::thread caller{[&] { status = call(slow.request).status; }};
        EXPECT_TRUE(fake_->wait_until_one_is_inside(hash_start_guard)) << "no password work was started";

        const auto health = call({http::verb::get, "/health"});
        // This is read after /health has returned, so a value of true means /health did not wait
        // for the hash.
        const bool answered_while_held = fake_->held();
        // The hold is released before joining; otherwise the caller would stay blocked until the
        // guard's timeout.
        fake_->release();
        caller.join();

        EXPECT_EQ(health.status, 200u);
        EXPECT_TRUE(answered_while_held) << "/health waited for the password hash";
        EXPECT_EQ(status, slow.status);
    }
    // The change_password call took effect, and delete_account removed the leaving account.
    EXPECT_EQ(call({post, "/api/auth/login", json{{"email", "held@example.com"}, {"password", "changed pw"}}}).status,
              200u);
    EXPECT_EQ(call({post, "/api/auth/login", json{{"email", "leaving@example.com"}, {"password", "leaving password"}}})
                  .status,
              401u);
}

TEST_F(password_work, a_login_checks_one_password_whether_or_not_the_address_has_an_account)
{
    register_user("known@example.com", "right password");
    struct attempt {
        std::string name;
        std::string email;
        std::string password;
        unsigned status;
    };
    for (const auto& login : {attempt{"right_password", "known@example.com", "right password", 200},
                              attempt{"wrong_password", "known@example.com", "wrong password", 401},
                              attempt{"unknown_address", "nobody@example.com", "right password", 401}}) {
        SCOPED_TRACE(login.name);
        // Each attempt must add exactly one verification, the unknown address included.
        const int checks = fake_->verifications();
        const auto reply = call({post, "/api/auth/login", json{{"email", login.email}, {"password", login.password}}});
        EXPECT_EQ(reply.status, login.status);
        EXPECT_EQ(fake_->verifications() - checks, 1) << "the time taken would tell whether the account exists";
    }
}

}  // namespace
}  // namespace cloverhub::testing
