/*
 * Parameterised tests check that a lounge member who loses access in any of five ways stops
 * receiving lounge messages and cannot rejoin the room. hub_access builds on hub_server, which
 * sets up an owner, a member and a free room. lose_access applies one loss, through the HTTP API
 * or straight in the database. member_path finds the member's administrative row by listing the
 * members. The one test proves that delivery works, applies the loss, then checks the room, the
 * community group and the owner's delivery.
 */
#include "hub_server_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

// Ways a member loses the right to read the lounge after joining it.
enum class access_loss { room_made_paid_only, room_made_inactive, membership_ended, removed, blocked };

struct access_case {
    const char* name;
    access_loss how;
    /// Whether the loss takes the whole community away, its hub group included.
    bool community_too;
};

void PrintTo(const access_case& c, std::ostream* out)
{
    *out << c.name;
}

class hub_access : public hub_server, public ::testing::WithParamInterface<access_case> {
protected:
    void lose_access(access_loss how)
    {
        switch (how) {
            case access_loss::room_made_paid_only:
                change_lounge(json{{"name", "lounge"}, {"isFree", false}, {"planIds", {"plan-gold"}}});
                break;
            case access_loss::room_made_inactive: change_lounge(json{{"name", "lounge"}, {"isActive", false}}); break;
            case access_loss::membership_ended: {
                // No endpoint lets a member leave yet; the store's row is what leaving removes.
                auto leave =
                    context_->db().prepare("DELETE FROM community_members WHERE community_id = ? AND user_id = ?");
                leave.bind(1, community_).bind(2, member_.id);
                leave.run();
                break;
            }
            case access_loss::removed:
                // A fatal assertion inside this void helper returns only from lose_access, so the
                // test body keeps running after a failed removal or block.
                ASSERT_EQ(call({http::verb::delete_, member_path(), {}, owner_.token}).status, 200u);
                break;
            case access_loss::blocked:
                ASSERT_EQ(call({http::verb::post, member_path() + "/block", json::object(), owner_.token}).status,
                          200u);
                break;
        }
    }

    // The free member's row as the administrators address it.
    std::string member_path()
    {
        const auto members = "/api/community/" + community_ + "/members";
        const auto listed = call({http::verb::get, members, {}, owner_.token});
        // The match is on userId, but the returned path uses the row's own id, because that is the
        // id the members path addresses.
        for (const auto& row : listed.body["members"]) {
            if (row["userId"] == member_.id) return members + "/" + row["id"].get<std::string>();
        }
        // With no match, the failure is recorded and the bare members path comes back, so the
        // delete or block call that follows fails visibly instead of stopping here.
        ADD_FAILURE() << "the member is not listed: " << listed.body.dump();
        return members;
    }

    void change_lounge(const json& fields)
    {
        ASSERT_EQ(call({http::verb::put, lounge_path(), fields, owner_.token}).status, 200u);
    }
};

TEST_P(hub_access, a_member_who_loses_access_stops_receiving_the_room)
{
    const auto member = in_lounge(member_.token);
    const auto owner = in_lounge(owner_.token);
    post_to_lounge(owner_, "before");
    // A completion on the same connection is ordered after anything sent to it before.
    EXPECT_TRUE(received(member->until_completion(member->invoke("JoinCommunity", community_)), "before"));

    // Only the post made after the loss must stay away from the member. The owner's connection,
    // which the loss does not touch, later shows that this post really went out.
    lose_access(GetParam().how);
    post_to_lounge(owner_, "after");
    // Reading up to JoinRoom's completion covers everything sent to this connection before it, so
    // the absence of "after" in that stretch shows it was not delivered.
    const auto rejoin = member->until_completion(member->invoke("JoinRoom", lounge_));
    EXPECT_FALSE(received(rejoin, "after"));
    ASSERT_FALSE(rejoin.empty());
    EXPECT_TRUE(rejoin.back().contains("error")) << "nor may it join again";
    const auto community = member->until_completion(member->invoke("JoinCommunity", community_));
    ASSERT_FALSE(community.empty());
    // JoinCommunity fails only for the losses marked community_too. Making the room paid-only or
    // inactive leaves the community group open to the member.
    EXPECT_EQ(community.back().contains("error"), GetParam().community_too);
    // The owner receiving "after" shows the post succeeded, so the member's silence is not just a
    // failed post.
    EXPECT_TRUE(received(owner->until_completion(owner->invoke("JoinCommunity", community_)), "after"));
}

// The third field marks the three losses that should cost the community as well. The name
// generator turns each case's name into the instance suffix.
INSTANTIATE_TEST_SUITE_P(every_way, hub_access,
                         ::testing::Values(access_case{"room_made_paid_only", access_loss::room_made_paid_only, false},
                                           access_case{"room_made_inactive", access_loss::room_made_inactive, false},
                                           access_case{"membership_ended", access_loss::membership_ended, true},
                                           access_case{"removed", access_loss::removed, true},
                                           access_case{"blocked", access_loss::blocked, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cloverhub::testing
