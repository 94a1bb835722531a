/*
 * Checks the seeded demo data through the HTTP API. Before each test the fixture wipes the data
 * directory, restarts the server with demo seeding on, and logs in as the demo user. Each test
 * then reads community home pages and earned certificates with that token.
 */
#include "api_fixture.hpp"

#include <filesystem>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

class learning_demo : public api_server {
protected:
    void SetUp() override
    {
        api_server::SetUp();
        // Emptying the data directory before the restart makes the server seed into an empty store
        // instead of reusing data from an earlier run.
        std::filesystem::remove_all(options_.data_dir);
        options_.seed_demo = true;
        restart();
        // The demo account's token is kept so that every later call is made as that user.
        sam_ = call({http::verb::post, "/api/auth/login",
                     json{{"email", "sam@example.com"}, {"password", "cloverhub-demo"}}})
                   .body["token"];
    }

    json home(const std::string& slug)
    {
        return call({http::verb::get, "/api/community/slug/" + slug + "/home", {}, sam_}).body["community"];
    }

    std::string sam_;
};

// Sam holds the paid plan of the first community only, so both sides of the lock show.
TEST_F(learning_demo, the_demo_communities_have_courses_and_events_open_and_locked_and_sam_has_a_certificate)
{
    struct community_case {
        const char* slug;
        bool paid_content_open;
    };
    for (const auto& c : {community_case{"analytical-engines", true}, community_case{"harbour-runners", false}}) {
        const auto payload = home(c.slug);
        EXPECT_GE(payload["courseCount"], 2) << c.slug;
        EXPECT_GE(payload["eventCount"], 10) << c.slug;
        bool free_course = false;
        bool paid_course = false;
        for (const auto& course : payload["courses"]) {
            (course["isFree"] ? free_course : paid_course) = true;
            // A course must be locked exactly when it is paid and the community's paid content is
            // closed to the user. For example, a paid course in harbour-runners expects isLocked
            // true, and a free one expects false.
            EXPECT_EQ(course["isLocked"], !course["isFree"] && !c.paid_content_open) << c.slug << course.dump();
        }
        EXPECT_TRUE(free_course && paid_course) << c.slug;
        bool locked_event = false;
        for (const auto& event : payload["events"]) locked_event = locked_event || event["isLocked"] == true;
        EXPECT_EQ(locked_event, !c.paid_content_open) << c.slug;
    }
    const auto earned = call({http::verb::get, "/api/user/certificates", {}, sam_}).body["certificates"];
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]["courseTitle"], "Programs for the Engine");
    EXPECT_EQ(earned[0]["communityName"], "Analytical Engines");
}

}  // namespace
}  // namespace cloverhub::testing
