/*
 * Builds the shared world for community tests. SetUp starts the base server and registers four
 * accounts. The owner creates a community over HTTP, the free and paid members join it, and the
 * paid member is then promoted straight in the store. A Gold plan is added and an event recorder
 * is attached. Helpers such as add_room_messages read community_ and owner_, so they only work
 * after SetUp has run.
 */
#include "community_fixture.hpp"

#include "commerce/billing_plan_store.hpp"
#include "community/community_store.hpp"

namespace cloverhub::testing {

namespace {

namespace http = boost::beast::http;
using nlohmann::json;

// Long enough for the community form's minimum description.
constexpr std::size_t description_length = 120;

}  // namespace

community_server::community_server(std::string community_name, std::string outsider_email, std::string outsider_name)
    : community_name_(std::move(community_name)),
      outsider_email_(std::move(outsider_email)),
      outsider_name_(std::move(outsider_name))
{
}

void community_server::SetUp()
{
    // The base setup must run first, because every call and register_user below goes through the
    // server it prepares.
    api_server::SetUp();
    owner_ = signed_in("owner@example.com", "Olive");
    member_ = signed_in("member@example.com", "Milo");
    paid_ = signed_in("paid@example.com", "Pia");
    outsider_ = signed_in(outsider_email_, outsider_name_);
    const auto created = call(
        {http::verb::post, "/api/community",
         json{{"name", community_name_}, {"description", std::string(description_length, 'd')}, {"category", "Tech"}},
         owner_.token});
    community_ = created.body["community"]["id"];
    // A failed join is reported, but setup goes on, since EXPECT is used rather than ASSERT.
    for (const auto* who : {&member_, &paid_}) {
        EXPECT_EQ(call({http::verb::post, "/api/community/" + community_ + "/join", json::object(), who->token}).status,
                  200u);
    }
    // Gives paid_ the paid role directly, without any purchase going through the API.
    store::community_store{context_->db()}.set_role(community_, paid_.id, store::community_role::paid_member, 0);
    store::billing_plan_record gold;
    gold.id = "plan-gold";
    gold.community_id = community_;
    gold.name = "Gold";
    gold.price_monthly_cents = 1500;
    // The fixed id "plan-gold" lets tests subscribe or restrict content by name. The price is 1500
    // cents, which is 15.00 a month.
    store::billing_plan_store{context_->db()}.create(gold, 0);
    // The recorder is created after the setup requests, so events announced while creating and
    // joining the community are never in it.
    events_ = std::make_shared<event_recorder>();
    context_->attach_events(events_);
}

community_server::user community_server::signed_in(const std::string& email, const std::string& first_name)
{
    // Every fixture account is registered with this same password.
    const auto answer = register_user(email, "correct horse", first_name);
    return {answer["token"], answer["user"]["id"]};
}

std::string community_server::add_room_messages(const std::string& name)
{
    const auto rooms = "/api/community/" + community_ + "/chatrooms";
    const auto created = call({http::verb::post, rooms, json{{"name", name}, {"isActive", true}}, owner_.token});
    EXPECT_EQ(created.status, 200u) << created.body.dump();
    const auto listed = call({http::verb::get, rooms, {}, owner_.token});
    // The room id is found by listing rooms and matching the name. The first match wins, and an
    // empty string comes back when no room has that name.
    for (const auto& room : listed.body["rooms"]) {
        if (room["name"] == name) return rooms + "/" + room["id"].get<std::string>() + "/messages";
    }
    return {};
}

}  // namespace cloverhub::testing
