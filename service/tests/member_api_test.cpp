/*
 * Exercises the community member-management API: listing with search, filters, paging and stats,
 * who may call each route, role changes, blocking, removal, and the subscription, revenue and CSV
 * export views. The fixture writes a Gold subscription with two payments for the paid member
 * straight through the subscription store, so every revenue figure comes from those records.
 * Helpers turn a user into the membership id administrators address, list the e-mail addresses a
 * query returns, and register and join new users. Tests act through the fixture's owner, paid
 * member, free member and outsider.
 */
#include "commerce/subscription_store.hpp"
#include "community_fixture.hpp"
#include "hub/store_directory.hpp"
#include "test_client.hpp"

#include <algorithm>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;
constexpr auto del = http::verb::delete_;

// True when the e-mail appears anywhere in the list. Order does not matter here, unlike the exact
// comparisons of emails() results.
bool listed(const std::vector<std::string>& emails, std::string_view email)
{
    return std::ranges::find(emails, email) != emails.end();
}

// The shared community, managed by its owner; the paid member holds a Gold subscription with
// two payments.
class member_api : public community_server {
protected:
    // Names the community and the outsider account the base fixture sets up.
    member_api() : community_server("Keepers", "outsider@example.com", "Otto") {}

    void SetUp() override
    {
        community_server::SetUp();
        store::subscription_store subscriptions{context_->db()};
        // Amounts are stored as 1500 and reported by the API as 15.0, so the two payments below
        // add up to a totalRevenue of 30.0. The period-end value comes back as currentPeriodEnd in
        // the subscription test.
        const auto subscription = subscriptions.add(
            {{}, community_, paid_.id, "plan-gold", {}, 1500, "month", "active", false, 4'102'444'800'000, 1000});
        // paid_at 3000 is the newer payment and is expected first in the revenue list.
        for (const auto paid_at : {2000, 3000}) {
            subscriptions.add_payment(
                {{}, community_, paid_.id, subscription, "subscription", "Gold (monthly)", 1500, paid_at});
        }
    }

    // Builds the members route of the fixture community. rest appends a query string or a /<id>
    // suffix.
    std::string members(const std::string& rest = "") const
    {
        return "/api/community/" + community_ + "/members" + rest;
    }

    // The membership id of a user, as administrators address members.
    std::string member_id(const user& who)
    {
        // Searches the unblocked list first and then the blocked one, since a blocked member drops
        // out of the default list. A page size of 100 covers the few members these tests make.
        for (const auto* blocked : {"false", "true"}) {
            const auto listed = call({get, members("?pageSize=100&isBlocked=") + blocked, {}, owner_.token});
            for (const auto& row : listed.body["members"]) {
                if (row["userId"] == who.id) return row["id"];
            }
        }
        // Records a failure and returns an empty id when the user has no membership in either
        // list.
        ADD_FAILURE() << "no membership for " << who.id;
        return {};
    }

    // The e-mail addresses a member list answer holds, in order.
    std::vector<std::string> emails(const std::string& query)
    {
        // Lists as the owner so the administrator check passes. The result keeps the server's
        // order, which the list cases compare exactly.
        const auto listed = call({get, members(query), {}, owner_.token});
        EXPECT_EQ(listed.status, 200u) << query << ": " << listed.body.dump();
        std::vector<std::string> found;
        for (const auto& row : listed.body["members"]) found.push_back(row["email"]);
        return found;
    }

    user joined(const std::string& email, const std::string& first_name, const std::string& last_name)
    {
        // Registration answers with a session token, so the new user can join at once and counts
        // as a free member.
        const auto answer = call(
            {post, "/api/auth/register",
             json{
                 {"email", email}, {"password", "correct horse"}, {"firstName", first_name}, {"lastName", last_name}}});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        const user who{answer.body["token"], answer.body["user"]["id"]};
        EXPECT_EQ(call({post, "/api/community/" + community_ + "/join", json::object(), who.token}).status, 200u);
        return who;
    }
};

TEST_F(member_api, the_list_searches_filters_pages_and_counts)
{
    // 100% and Ann_e carry the characters that are wildcards in SQL LIKE. The search cases below
    // expect each of them to match only as a literal character.
    joined("percent@example.com", "100%", "Sure");
    joined("under@example.com", "Ann_e", "Smith");
    joined("renee@example.com", "Renee", "Park");  // matches "n_e" and "%" only as wildcards
    const auto old_timer = joined("old@example.com", "Olga", "Timer");
    // Moving this member's join time to 0 takes them out of newThisMonth, which leaves 6 of the 7
    // members new this month.
    auto earlier = context_->db().prepare("UPDATE community_members SET joined_at = 0 WHERE user_id = ?");
    earlier.bind(1, old_timer.id).run();

    struct list_case {
        const char* query;
        std::vector<std::string> emails;
    };
    // %25 and %40 are the URL-encoded % and @. Search ignores case, since PIA finds Pia. It also
    // matches across first and last name, since milo user finds the free member. Filters combine
    // with search, and no one is blocked yet, so isBlocked=true returns nothing.
    const std::vector<list_case> cases{
        {"?search=PIA", {"paid@example.com"}},
        {"?search=milo%20user", {"member@example.com"}},
        {"?search=%40EXAMPLE.com&statsFilter=admins", {"owner@example.com"}},
        {"?search=%25", {"percent@example.com"}},
        {"?search=n_e", {"under@example.com"}},
        {"?statsFilter=paid", {"paid@example.com"}},
        {"?role=0&search=ol", {"old@example.com"}},
        {"?isBlocked=true", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(emails(c.query), c.emails) << c.query;
    // The old member is absent from newThisMonth even with a page large enough for everyone.
    EXPECT_FALSE(listed(emails("?statsFilter=newThisMonth&pageSize=100"), "old@example.com"));

    // Seven members in pages of two: both pages are full, and page 2 starts after the last row of
    // page 1.
    const auto first = call({get, members("?pageSize=2&page=1"), {}, owner_.token}).body;
    const auto second = call({get, members("?pageSize=2&page=2"), {}, owner_.token}).body;
    EXPECT_EQ(first["totalCount"], 7);
    ASSERT_EQ(first["members"].size(), 2u);
    ASSERT_EQ(second["members"].size(), 2u);
    EXPECT_NE(first["members"][1]["id"], second["members"][0]["id"]);
    // Stats cover the whole community, not the page. There is one administrator (the owner), one
    // paid member, and all but the old member are new this month.
    EXPECT_EQ(
        first["stats"],
        (json{
            {"totalMembers", 7}, {"adminCount", 1}, {"paidMemberCount", 1}, {"newThisMonth", 6}, {"blockedCount", 0}}));

    // The paid member carries role 1, the plan name from the subscription and 30.0 revenue from
    // the two payments.
    const auto paid = call({get, members("?statsFilter=paid"), {}, owner_.token}).body["members"][0];
    EXPECT_EQ(paid["userId"], paid_.id);
    EXPECT_EQ(paid["role"], 1);
    EXPECT_EQ(paid["billingPlanName"], "Gold");
    EXPECT_EQ(paid["totalRevenue"], 30.0);
    EXPECT_EQ(paid["isBlocked"], false);
    EXPECT_TRUE(paid["blockedAt"].is_null());
    EXPECT_TRUE(paid["lastLoginAt"].is_string()) << "signing up signs in";
    const std::string id = paid["id"];
    // The single-member route must return exactly the object the list gave.
    EXPECT_EQ(call({get, members("/" + id), {}, owner_.token}).body["member"], paid);

    // Each malformed value must be rejected with 400 rather than ignored or defaulted.
    for (const auto* bad : {"?role=7", "?role=x", "?statsFilter=everyone", "?pageSize=0", "?page=-1"}) {
        EXPECT_EQ(call({get, members(bad), {}, owner_.token}).status, 400u) << bad;
    }
}

TEST_F(member_api, only_the_communitys_administrators_manage_members)
{
    const auto id = member_id(member_);
    struct endpoint {
        http::verb method;
        std::string rest;
    };
    const std::vector<endpoint> endpoints{
        {get, ""},
        {get, "/export"},
        {get, "/" + id},
        {put, "/" + id},
        {del, "/" + id},
        {post, "/" + id + "/block"},
        {post, "/" + id + "/unblock"},
        {get, "/" + id + "/revenue"},
        {get, "/" + id + "/subscription"},
        {post, "/" + id + "/cancel-subscription"},
    };
    // Every route gets a body that would promote the member, so a missing check would show up as a
    // changed member.
    const json body{{"role", 2}};
    for (const auto& e : endpoints) {
        const auto path = members(e.rest);
        // With no token a route answers 401. The outsider and the paid member, neither an
        // administrator, get 403.
        EXPECT_EQ(call({e.method, path, body}).status, 401u) << path;
        EXPECT_EQ(call({e.method, path, body, outsider_.token}).status, 403u) << path;
        EXPECT_EQ(call({e.method, path, body, paid_.token}).status, 403u) << path;
        // An unknown community answers 404 even for the owner.
        EXPECT_EQ(call({e.method, "/api/community/nowhere/members" + e.rest, body, owner_.token}).status, 404u) << path;
        if (e.rest.starts_with("/" + id)) {
            auto elsewhere = e.rest;
            // Swaps only the id after the leading slash for a well-formed but unknown one and
            // keeps suffixes such as /block. Each per-member route must then answer 404.
            elsewhere.replace(1, id.size(), "00000000-0000-4000-8000-000000000000");
            EXPECT_EQ(call({e.method, members(elsewhere), body, owner_.token}).status, 404u) << elsewhere;
        }
    }
    // A plain member cannot read even their own row through the administrator route.
    EXPECT_EQ(call({get, members("/" + id), {}, member_.token}).status, 403u) << "nor their own row";
    // The free member is still listed, so none of the refused DELETE or block calls took effect.
    EXPECT_EQ(emails("?search=milo").size(), 1u) << "nothing changed";
}

TEST_F(member_api, roles_move_between_member_and_administrator_only)
{
    const auto member = member_id(member_);
    hub::store_directory directory{*context_};
    // Promoting to role 2 also admits the member to the hub's administrator inbox group for this
    // community, checked through the store directory.
    ASSERT_EQ(call({put, members("/" + member), json{{"role", 2}}, owner_.token}).status, 200u);
    EXPECT_TRUE(directory.may_join(member_.id, hub::group_kind::inbox_admin, community_));
    EXPECT_EQ(call({get, members(), {}, member_.token}).status, 200u) << "a new administrator manages members";

    struct role_case {
        const char* name;
        const user* actor;
        std::string target;
        json role;
        std::string message;
    };
    // Each refusal carries its own message. The owner's role is fixed, a paid member's role
    // follows billing, nobody changes their own role, and only the integers 0 and 2 are accepted,
    // so 1, 3 and the text 0 all fail.
    const std::vector<role_case> cases{
        {"owner", &member_, member_id(owner_), 0, "The owner role cannot be changed."},
        {"paid", &owner_, member_id(paid_), 2, "Paid membership is managed through billing."},
        {"self", &member_, member, 0, "You cannot change your own role."},
        {"paid role", &owner_, member, 1, "The role must be 0 (member) or 2 (administrator)."},
        {"owner role", &owner_, member, 3, "The role must be 0 (member) or 2 (administrator)."},
        {"text", &owner_, member, "0", "The role must be 0 (member) or 2 (administrator)."},
    };
    for (const auto& c : cases) {
        const auto refused = call({put, members("/" + c.target), json{{"role", c.role}}, c.actor->token});
        EXPECT_EQ(refused.status, 400u) << c.name;
        EXPECT_EQ(refused.body["message"], c.message) << c.name;
    }
    // The owner plus the promoted member make two administrators, so no refused change applied.
    EXPECT_EQ(emails("?statsFilter=admins").size(), 2u) << "no refused change took effect";

    // Demotion takes effect at once, on the hub as well.
    ASSERT_EQ(call({put, members("/" + member), json{{"role", 0}}, owner_.token}).status, 200u);
    // The same PUT withdraws the hub permission, and the member loses access to the list.
    EXPECT_FALSE(directory.may_join(member_.id, hub::group_kind::inbox_admin, community_));
    EXPECT_EQ(call({get, members(), {}, member_.token}).status, 403u);
}

TEST_F(member_api, blocking_shuts_a_member_out_until_unblocked)
{
    const auto paid = member_id(paid_);
    const auto blocked = call({post, members("/" + paid + "/block"), json::object(), owner_.token});
    ASSERT_EQ(blocked.status, 200u) << blocked.body.dump();

    // A blocked member leaves the default list and shows up only with isBlocked=true.
    EXPECT_FALSE(listed(emails("?pageSize=100"), "paid@example.com"));
    const auto listed = call({get, members("?isBlocked=true"), {}, owner_.token}).body;
    ASSERT_EQ(listed["members"].size(), 1u);
    EXPECT_EQ(listed["members"][0]["isBlocked"], true);
    EXPECT_TRUE(listed["members"][0]["blockedAt"].is_string());
    EXPECT_EQ(listed["stats"]["blockedCount"], 1);
    // totalMembers counts the two unblocked members, while blockedCount counts the third.
    EXPECT_EQ(listed["stats"]["totalMembers"], 2);
    EXPECT_TRUE(call({get, members("/" + paid + "/subscription"), {}, owner_.token}).body["subscription"].is_null())
        << "blocking cancels the subscription";

    // The blocked member reads nothing, cannot join again and loses what membership gave.
    const auto community = "/api/community/" + community_;
    // The block reaches community routes, the home view's membership flag, the user's own
    // community list, rejoining, direct messages and mention lookup.
    EXPECT_EQ(call({get, community + "/chatrooms", {}, paid_.token}).status, 403u);
    EXPECT_EQ(call({get, community + "/home", {}, paid_.token}).body["community"]["isMember"], false);
    EXPECT_TRUE(call({get, "/api/community/mine", {}, paid_.token}).body["communities"].empty());
    const auto rejoin = call({post, community + "/join", json::object(), paid_.token});
    EXPECT_EQ(rejoin.status, 403u);
    EXPECT_EQ(rejoin.body["message"], "You have been blocked from this community.");
    EXPECT_EQ(call({post, "/api/dm/conversations", json{{"targetUserId", owner_.id}}, paid_.token}).status, 403u)
        << "no paid role is left to start conversations with";
    const auto mentionable = call({get, community + "/members/mentionable?q=P", {}, owner_.token}).body["members"];
    EXPECT_TRUE(mentionable.empty()) << mentionable.dump();

    // A second block and a removal both answer 409. Giving a blocked member a role answers 400.
    EXPECT_EQ(call({post, members("/" + paid + "/block"), json::object(), owner_.token}).status, 409u);
    EXPECT_EQ(call({del, members("/" + paid), {}, owner_.token}).status, 409u) << "removal would lift the block";
    EXPECT_EQ(call({put, members("/" + paid), json{{"role", 2}}, owner_.token}).status, 400u);

    // Unblocking brings the user back as a free member with no plan, since the block canceled the
    // subscription.
    ASSERT_EQ(call({post, members("/" + paid + "/unblock"), json::object(), owner_.token}).status, 200u);
    const auto restored = call({get, members("/" + paid), {}, owner_.token}).body["member"];
    EXPECT_EQ(restored["role"], 0) << "back as a free member";
    EXPECT_EQ(restored["isBlocked"], false);
    EXPECT_TRUE(restored["billingPlanName"].is_null());
    EXPECT_EQ(call({get, community + "/chatrooms", {}, paid_.token}).status, 200u);
    // A second unblock answers 409.
    EXPECT_EQ(call({post, members("/" + paid + "/unblock"), json::object(), owner_.token}).status, 409u);
}

TEST_F(member_api, removal_ends_the_membership_and_its_subscription)
{
    // The free member becomes an administrator, to try it on themself.
    const auto owner = member_id(owner_);
    const auto member = member_id(member_);
    // Promoting the free member lets the refusals below run as an administrator who is not the
    // owner.
    ASSERT_EQ(call({put, members("/" + member), json{{"role", 2}}, owner_.token}).status, 200u);
    struct refusal {
        const char* action;
        const user* actor;
        http::verb method;
        std::string path;
        std::string message;
    };
    // Each refusal answers 400 with the message shown. The owner can be neither removed nor
    // blocked, and an administrator can do neither to themself.
    const std::vector<refusal> refusals{
        {"remove owner", &member_, del, members("/" + owner), "The owner cannot be removed."},
        {"block owner", &member_, post, members("/" + owner + "/block"), "The owner cannot be blocked."},
        {"remove oneself", &member_, del, members("/" + member), "You cannot remove yourself."},
        {"block oneself", &member_, post, members("/" + member + "/block"), "You cannot block yourself."},
    };
    for (const auto& r : refusals) {
        const auto refused = call({r.method, r.path, json::object(), r.actor->token});
        EXPECT_EQ(refused.status, 400u) << r.action;
        EXPECT_EQ(refused.body["message"], r.message) << r.action;
    }

    const auto paid = member_id(paid_);
    // An administrator who is not the owner removes the paid member. The row, the current
    // subscription and chatroom access all go with it.
    ASSERT_EQ(call({del, members("/" + paid), {}, member_.token}).status, 200u) << "administrators remove too";
    EXPECT_EQ(call({get, members("/" + paid), {}, owner_.token}).status, 404u);
    EXPECT_FALSE(store::subscription_store{context_->db()}.current(community_, paid_.id).has_value());
    EXPECT_EQ(call({get, "/api/community/" + community_ + "/chatrooms", {}, paid_.token}).status, 403u);
    const auto rejoined = call({post, "/api/community/" + community_ + "/join", json::object(), paid_.token});
    // Joining again is allowed after removal and creates a membership with a different id.
    EXPECT_EQ(rejoined.status, 200u) << "a removed member may join again";
    EXPECT_NE(member_id(paid_), paid) << "as a new membership";
}

TEST_F(member_api, subscriptions_and_revenue_come_from_the_commerce_records)
{
    const auto paid = member_id(paid_);
    // The stored 1500 is reported as 15.0, and the stored period end comes back as an ISO-8601 UTC
    // string.
    const auto subscription = call({get, members("/" + paid + "/subscription"), {}, owner_.token}).body;
    EXPECT_EQ(subscription["success"], true);
    EXPECT_EQ(subscription["subscription"]["amount"], 15.0);
    EXPECT_EQ(subscription["subscription"]["billingInterval"], "month");
    EXPECT_EQ(subscription["subscription"]["status"], "active");
    EXPECT_EQ(subscription["subscription"]["cancelAtPeriodEnd"], false);
    EXPECT_EQ(subscription["subscription"]["currentPeriodEnd"], "2100-01-01T00:00:00.000Z");

    // Two payments of 15.0 give 30.0. They are listed newest first, so paid_at 3000 leads, and the
    // stored type reads back capitalized.
    const auto revenue = call({get, members("/" + paid + "/revenue"), {}, owner_.token}).body;
    EXPECT_EQ(revenue["memberName"], "Pia User");
    EXPECT_EQ(revenue["totalRevenue"], 30.0);
    ASSERT_EQ(revenue["payments"].size(), 2u);
    EXPECT_EQ(revenue["payments"][0]["paidAt"], "1970-01-01T00:00:03.000Z") << "newest first";
    EXPECT_EQ(revenue["payments"][0]["type"], "Subscription");
    EXPECT_EQ(revenue["payments"][0]["amount"], 15.0);

    // Cancelling only sets cancelAtPeriodEnd. The status stays active, and a later read matches
    // the subscription the cancel call returned.
    const auto canceled = call({post, members("/" + paid + "/cancel-subscription"), json::object(), owner_.token});
    ASSERT_EQ(canceled.status, 200u) << canceled.body.dump();
    EXPECT_EQ(canceled.body["subscription"]["cancelAtPeriodEnd"], true);
    EXPECT_EQ(canceled.body["subscription"]["status"], "active") << "access lasts until the period ends";
    EXPECT_EQ(call({get, members("/" + paid + "/subscription"), {}, owner_.token}).body["subscription"],
              canceled.body["subscription"]);

    const auto free = member_id(member_);
    // A free member gets success with a null subscription, zero revenue and no payments.
    // Cancelling answers 404, as there is nothing to cancel.
    const auto none = call({get, members("/" + free + "/subscription"), {}, owner_.token}).body;
    EXPECT_EQ(none["success"], true);
    EXPECT_TRUE(none["subscription"].is_null());
    const auto nothing_paid = call({get, members("/" + free + "/revenue"), {}, owner_.token}).body;
    EXPECT_EQ(nothing_paid["totalRevenue"], 0);
    EXPECT_TRUE(nothing_paid["payments"].empty());
    EXPECT_EQ(call({post, members("/" + free + "/cancel-subscription"), json::object(), owner_.token}).status, 404u);
}

TEST_F(member_api, the_export_is_a_csv_file_that_cannot_run_formulas)
{
    // The first name begins with = and both names hold double quotes, to check how the export
    // quotes and guards cells.
    joined("formula@example.com", "=HYPERLINK(\"http://evil.example\")", "O\"Neil");
    // Reads the raw response so that the headers and the CSV text can be checked directly.
    test_connection connection{port()};
    auto request = make_request(get, members("/export"));
    request.set(http::field::authorization, "Bearer " + owner_.token);
    const auto response = connection.exchange(std::move(request));
    ASSERT_EQ(response.result_int(), 200u);
    EXPECT_EQ(response[http::field::content_type], "text/csv; charset=utf-8");
    EXPECT_TRUE(response[http::field::content_disposition].starts_with("attachment; filename=\"members-"));
    const auto& csv = response.body();
    // Every field, the header included, is wrapped in double quotes.
    EXPECT_TRUE(csv.starts_with("\"First Name\",\"Last Name\",\"Email\",\"Role\",\"Plan\",\"Total Revenue\",")) << csv;
    // Inner quotes are doubled, and a cell beginning with = gets a leading apostrophe so
    // spreadsheet programs show it as text.
    EXPECT_NE(csv.find("\"'=HYPERLINK(\"\"http://evil.example\"\")\",\"O\"\"Neil\",\"formula@example.com\""),
              std::string::npos)
        << csv;
    // The role prints as a label, and revenue prints with two decimals.
    EXPECT_NE(csv.find("\"Pia\",\"User\",\"paid@example.com\",\"Paid\",\"Gold\",\"30.00\","), std::string::npos) << csv;
    // Four members, the three fixture users plus the new one, and a header give five newline-ended
    // lines.
    EXPECT_EQ(std::ranges::count(csv, '\n'), 5) << "a header and one record per member";
}

}  // namespace
}  // namespace cloverhub::testing
