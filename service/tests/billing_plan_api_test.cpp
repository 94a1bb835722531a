/*
 * Drives the community billing-plan HTTP API end to end through the community_server fixture. Each
 * test sends requests with call() as one of the fixture's users and checks status codes and JSON
 * bodies. Plans are written straight into the store by add_plan but read only over HTTP, so the
 * tests pin down how stored cents and flags come back as dollar amounts and camelCase fields. The
 * demo_plans test restarts a plain api_server with demo seeding on. It checks that the seeded
 * plans survive restarts and come back after the plans table is emptied.
 */
#include "commerce/billing_plan_store.hpp"
#include "community_fixture.hpp"

#include <filesystem>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

// Short verb aliases keep the call({verb, path, body, token}) lines compact.
constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;

// The constructor arguments go to community_server; the access table below expects outsider_ to
// get 403, so that user is outside this community.
class billing_plan_api : public community_server {
protected:
    billing_plan_api() : community_server("Planners", "outsider@example.com", "Otto") {}

    std::string plans_path() const { return "/api/community/" + community_ + "/billing-plans"; }

    // Stages a plan directly through billing_plan_store, where the API offers no create route. A
    // record with an empty community_id gets this fixture's community, while a record naming
    // another community keeps it.
    void add_plan(store::billing_plan_record plan)
    {
        if (plan.community_id.empty()) plan.community_id = community_;
        store::billing_plan_store{context_->db()}.create(std::move(plan), 0);
    }
};

// Each caller is paired with its expected HTTP status, and the body's success flag must be true
// exactly when the status is 200, so refusals still answer with a JSON body carrying that flag.
TEST_F(billing_plan_api, members_and_administrators_read_the_plans_others_are_refused)
{
    struct access_case {
        const char* name;
        const user* who;
        std::string path;
        unsigned status;
    };
    // A default-constructed user supplies the token for the not-signed-in case, which must give
    // 401.
    const user anonymous{};
    const std::vector<access_case> cases{
        {"owner", &owner_, plans_path(), 200},
        {"free member", &member_, plans_path(), 200},
        {"paid member", &paid_, plans_path(), 200},
        {"outsider", &outsider_, plans_path(), 403},
        {"nobody signed in", &anonymous, plans_path(), 401},
        {"unknown community", &owner_, "/api/community/no-such-community/billing-plans", 404},
    };
    for (const auto& c : cases) {
        const auto answer = call({get, c.path, {}, c.who->token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        EXPECT_EQ(answer.body["success"], c.status == 200) << c.name;
    }
}

// Plans are listed by ascending sort_order: Patron at -1 comes first and Retired at 5 comes last,
// with the plan-gold plan already in the fixture between them, for three in all.
TEST_F(billing_plan_api, plans_come_by_sort_order_in_dollars_and_the_home_lists_the_active_ones)
{
    store::billing_plan_record yearly;
    yearly.name = "Patron";
    yearly.description = "Everything, paid once a year.";
    // Prices are stored in cents and reported in dollars, so 1999 comes back as 19.99 and 19900 as
    // 199.0.
    yearly.price_monthly_cents = 1999;
    yearly.price_yearly_cents = 19900;
    yearly.features = {"Courses", "Live calls"};
    yearly.badge_label = "Best value";
    yearly.trial_days = 14;
    yearly.sort_order = -1;
    add_plan(yearly);
    store::billing_plan_record retired;
    retired.name = "Retired";
    // An inactive plan still shows in this list with isActive false, but the home page leaves it
    // out.
    retired.is_active = false;
    retired.sort_order = 5;
    add_plan(retired);

    const auto plans = call({get, plans_path(), {}, member_.token}).body["plans"];
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans[0]["name"], "Patron");
    EXPECT_EQ(plans[1]["id"], "plan-gold");
    EXPECT_EQ(plans[2]["name"], "Retired");
    EXPECT_EQ(plans[2]["isActive"], false);

    const auto& patron = plans[0];
    EXPECT_DOUBLE_EQ(patron["priceMonthly"].get<double>(), 19.99);
    EXPECT_DOUBLE_EQ(patron["priceYearly"].get<double>(), 199.0);
    EXPECT_EQ(patron["features"], json({"Courses", "Live calls"}));
    EXPECT_EQ(patron["badgeLabel"], "Best value");
    EXPECT_EQ(patron["trialDays"], 14);
    EXPECT_EQ(patron["isFree"], false);
    EXPECT_EQ(patron["sortOrder"], -1);
    EXPECT_EQ(patron["subscriberCount"], 0);
    // plan-gold has no yearly price or badge, and both are expected back as null.
    EXPECT_TRUE(plans[1]["priceYearly"].is_null()) << "no yearly price";
    EXPECT_TRUE(plans[1]["badgeLabel"].is_null());

    // The home endpoint embeds plan objects equal to the list entries, checked by comparing Patron
    // whole, but only the two active ones.
    const auto home = call({get, "/api/community/" + community_ + "/home", {}, member_.token}).body["community"];
    ASSERT_EQ(home["plans"].size(), 2u) << "the inactive plan is not offered";
    EXPECT_EQ(home["plans"][0], patron);
    EXPECT_EQ(home["plans"][1]["id"], "plan-gold");
}

// A room's planIds must all name plans of the room's own community; an id that exists only in
// another community is reported exactly like one that exists nowhere.
TEST_F(billing_plan_api, rooms_may_only_be_limited_to_plans_of_their_community)
{
    // The outsider creates a second community through the API, and its generated id becomes the
    // foreign plan's community.
    const auto other = call({post, "/api/community",
                             json{{"name", "Elsewhere"}, {"description", std::string(120, 'e')}, {"category", "Tech"}},
                             outsider_.token})
                           .body["community"]["id"]
                           .get<std::string>();
    store::billing_plan_record foreign;
    foreign.id = "plan-elsewhere";
    foreign.community_id = other;
    foreign.name = "Elsewhere";
    add_plan(foreign);

    const auto rooms = "/api/community/" + community_ + "/chatrooms";
    struct room_case {
        const char* name;
        json plan_ids;
        unsigned status;
        std::string message;
    };
    const std::vector<room_case> cases{
        {"a plan of the community", {"plan-gold"}, 200, ""},
        {"an unknown plan", {"plan-gold", "nope"}, 400, "Unknown plan: nope"},
        {"a plan of another community", {"plan-elsewhere"}, 400, "Unknown plan: plan-elsewhere"},
    };
    for (const auto& c : cases) {
        const auto answer =
            call({post, rooms, json{{"name", c.name}, {"isFree", false}, {"planIds", c.plan_ids}}, owner_.token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        if (!c.message.empty()) EXPECT_EQ(answer.body["message"], c.message) << c.name;
    }
    // Only the first case succeeded, so the list must hold exactly one room; a refused create
    // leaves nothing behind.
    const auto listed = call({get, rooms, {}, owner_.token}).body["rooms"];
    ASSERT_EQ(listed.size(), 1u) << "a refused room is not created";
    const std::string room = listed[0]["id"];
    // Updating a room runs the same plan check as creating one.
    const auto update = call({http::verb::put, rooms + "/" + room,
                              json{{"name", "renamed"}, {"isFree", false}, {"planIds", {"nope"}}}, owner_.token});
    EXPECT_EQ(update.status, 400u);
    EXPECT_EQ(update.body["message"], "Unknown plan: nope");
}

// Plain server without the community fixture, because the demo seed supplies its own communities
// and users.
class demo_plans : public api_server {};

TEST_F(demo_plans, every_demo_community_gets_a_free_and_a_paid_plan_once_also_in_an_older_demo_database)
{
    // Wiping the data directory before turning seeding on makes the first restart seed a fresh
    // database.
    std::filesystem::remove_all(options_.data_dir);
    options_.seed_demo = true;
    restart();
    const auto ada = call({post, "/api/auth/login", json{{"email", "ada@example.com"}, {"password", "cloverhub-demo"}}})
                         .body["token"]
                         .get<std::string>();
    // Plans are read as ada, a seeded demo user, who the test expects to reach both demo
    // communities.
    const auto plans_of = [&](const std::string& community) {
        return call({get, "/api/community/" + community + "/billing-plans", {}, ada}).body["plans"];
    };
    // Each demo community must have exactly two plans with the free one first, and
    // analytical-engines' paid plan has a fixed id and a monthly price of 9.00. Repeating this
    // after each restart shows that seeding never duplicates plans, since a duplicate would break
    // the size check of 2.
    const auto check = [&](const char* when) {
        for (const auto* community : {"analytical-engines", "harbour-runners"}) {
            const auto plans = plans_of(community);
            ASSERT_EQ(plans.size(), 2u) << community << " " << when;
            EXPECT_EQ(plans[0]["name"], "Free") << community;
            EXPECT_EQ(plans[0]["isFree"], true);
            EXPECT_EQ(plans[0]["priceMonthly"], 0);
            EXPECT_EQ(plans[1]["isFree"], false);
        }
        const auto supporter = plans_of("analytical-engines")[1];
        EXPECT_EQ(supporter["id"], "demo-plan-supporter");
        EXPECT_EQ(supporter["name"], "Supporter");
        EXPECT_DOUBLE_EQ(supporter["priceMonthly"].get<double>(), 9.0);
    };
    check("after seeding");
    // The first room of the first sidebar group in analytical-engines must name the supporter
    // plan, so the seed links that room to the plan by id.
    const auto study_group =
        call({get, "/api/community/analytical-engines/chatrooms/sidebar", {}, ada}).body["groups"][0]["rooms"][0];
    EXPECT_EQ(study_group["planIds"], json({"demo-plan-supporter"})) << "the room's plan resolves";

    restart();
    check("after a restart");

    // A demo database made before plans existed gets them at its next start.
    context_->db().exec("DELETE FROM billing_plans");
    // With the plans table emptied but the rest of the demo data kept, this start must add the two
    // plans per community again.
    restart();
    check("after an older demo database started");
}

}  // namespace
}  // namespace cloverhub::testing
