/*
 * Tests the four kinds of media containers through one shared table, so every case runs against
 * each kind. The kinds table maps each kind to its admin collection path, the JSON keys its
 * answers use, and the keys the community home uses; listed() fetches the admin list as the owner.
 * The tests cover create, change and delete, per-kind switches and texts, refused bodies, role
 * checks, and how the home shows free and plan-gated containers to different viewers.
 */
#include "media_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;
constexpr auto del = http::verb::delete_;

/// One kind of container: where the administrators manage it and how answers and the home call it.
struct container_kind {
    // Path under the community API, appended by path().
    const char* collection;
    // Key of the array in the admin list answer.
    const char* list;
    // Key of the single container in a create answer, passed to create() to read its id.
    const char* single;
    // Key of this kind's array in the community home answer.
    const char* home_list;
    // Key of this kind's count in the community home answer, checked against the array.
    const char* home_count;
};

// Order matters: later tests index kinds[2] for video, kinds[3] for podcasts and kinds[0] for
// folders.
const std::vector<container_kind> kinds{
    {"/files/folders", "folders", "folder", "fileFolders", "fileFolderCount"},
    {"/photo-albums", "albums", "album", "photoAlbums", "photoAlbumCount"},
    {"/video-library", "categories", "category", "videoCategories", "videoCategoryCount"},
    {"/podcast-library", "categories", "category", "podcastCategories", "podcastCategoryCount"},
};

class media_container_api : public media_server {
protected:
    json listed(const container_kind& kind)
    {
        // A non-200 answer records a failure without stopping the test, so the caller's own size
        // checks report what follows from it.
        const auto answer = call({get, path(kind.collection), {}, owner_.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body[kind.list];
    }
};

TEST_F(media_container_api, administrators_create_change_and_delete_every_kind)
{
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.collection);
        const auto id = create(kind.collection, gold_body("Archive"), kind.single);
        // The update sends name, isFree and a price but no description or plans. The list
        // afterwards shows the description kept from creation and planIds empty.
        auto changed =
            call({put, path(kind.collection) + "/" + id,
                  json{{"name", "Renamed"}, {"isFree", true}, {"oneTimePurchasePrice", 9.99}}, owner_.token});
        ASSERT_EQ(changed.status, 200u) << changed.body.dump();
        const auto list = listed(kind);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]["name"], "Renamed");
        EXPECT_EQ(list[0]["description"], "About Archive");
        EXPECT_EQ(list[0]["isFree"], true);
        EXPECT_EQ(list[0]["planIds"], json::array());
        // 9.99 is well above the 0.50 minimum that another test enforces.
        EXPECT_EQ(list[0]["oneTimePurchasePrice"], 9.99);
        EXPECT_EQ(call({del, path(kind.collection) + "/" + id, {}, owner_.token}).status, 200u);
        EXPECT_TRUE(listed(kind).empty());
    }
}

TEST_F(media_container_api, kinds_keep_their_own_switches_and_texts)
{
    auto video = free_body("Lectures");
    video["likesEnabled"] = false;
    const auto category = create("/video-library", video, "category");
    auto podcast = free_body("Talks");
    podcast.update({{"author", "Ada"}, {"language", "en"}, {"isExplicit", true}});
    create("/podcast-library", podcast, "category");

    const auto videos = listed(kinds[2])[0];
    EXPECT_EQ(videos["likesEnabled"], false);
    EXPECT_EQ(videos["commentsEnabled"], true) << "a switch left out starts on";
    // A later save that leaves a switch out keeps it as it was.
    ASSERT_EQ(call({put, path("/video-library/" + category), json{{"name", "Lectures"}}, owner_.token}).status, 200u);
    EXPECT_EQ(listed(kinds[2])[0]["likesEnabled"], false);
    // A switch must be a JSON boolean, so the string "no" is refused with 400.
    EXPECT_EQ(call({post, path("/video-library"), json{{"name", "A"}, {"isFree", true}, {"likesEnabled", "no"}},
                    owner_.token})
                  .status,
              400u);
    // isExplicit likewise refuses the number 1 in place of a boolean.
    EXPECT_EQ(
        call({post, path("/podcast-library"), json{{"name", "A"}, {"isFree", true}, {"isExplicit", 1}}, owner_.token})
            .status,
        400u);
    const auto talks = listed(kinds[3])[0];
    EXPECT_EQ(talks["author"], "Ada");
    EXPECT_EQ(talks["language"], "en");
    EXPECT_EQ(talks["isExplicit"], true);
}

TEST_F(media_container_api, bad_bodies_are_refused_and_nothing_is_stored)
{
    struct bad_case {
        const char* what;
        json body;
        const char* message;
    };
    // A null message means only the 400 status is checked. The 0.49 price is refused even though
    // the container is free, being just under the 0.50 minimum the message names.
    const std::vector<bad_case> cases{
        {"no name", {{"isFree", true}}, "Name is required"},
        {"a blank name", {{"name", "  "}, {"isFree", true}}, "Name is required"},
        {"no access choice", {{"name", "A"}}, "Please select an access level"},
        {"sold without plans", {{"name", "A"}, {"isFree", false}}, "Please select at least one plan"},
        {"another community's plan",
         {{"name", "A"}, {"isFree", false}, {"planIds", {"plan-none"}}},
         "Unknown plan: plan-none"},
        {"a price below 50 cents",
         {{"name", "A"}, {"isFree", true}, {"oneTimePurchasePrice", 0.49}},
         "One-time purchase price must be at least $0.50"},
        {"a name of the wrong type", {{"name", 7}, {"isFree", true}}, nullptr},
        {"an overlong name", {{"name", std::string(201, 'n')}, {"isFree", true}}, nullptr},
        {"plans that are no list", {{"name", "A"}, {"isFree", false}, {"planIds", "plan-gold"}}, nullptr},
    };
    for (const auto& kind : kinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string{kind.collection} + ": " + c.what);
            const auto answer = call({post, path(kind.collection), c.body, owner_.token});
            EXPECT_EQ(answer.status, 400u) << answer.body.dump();
            if (c.message != nullptr) EXPECT_EQ(answer.body["message"], c.message);
        }
        // Each kind's list stays empty after all nine refused creates, so no refused body left a
        // row behind.
        EXPECT_TRUE(listed(kind).empty()) << kind.collection;
    }
}

TEST_F(media_container_api, only_administrators_manage_and_unknown_ids_are_not_found)
{
    const auto folder = create("/files/folders", free_body("Docs"), "folder");
    struct refusal {
        const char* what;
        api_call request;
        unsigned status;
    };
    // Members, paying members and outsiders get 403 whatever the verb, and a call with no token
    // gets 401. A folder id used under photo albums gives 404, so an id is looked up only within
    // its own kind.
    const std::vector<refusal> cases{
        {"a member lists", {get, path("/files/folders"), {}, member_.token}, 403},
        {"a paying member creates", {post, path("/photo-albums"), free_body("Mine"), paid_.token}, 403},
        {"an outsider changes", {put, path("/files/folders/" + folder), free_body("X"), outsider_.token}, 403},
        {"a visitor deletes", {del, path("/files/folders/" + folder)}, 401},
        {"a folder id as an album", {put, path("/photo-albums/" + folder), free_body("X"), owner_.token}, 404},
        {"an unknown folder",
         {del, path("/files/folders/00000000-0000-4000-8000-000000000000"), {}, owner_.token},
         404},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.request).status, c.status) << c.what;
    }
    // The folder survives every refused call with the name it was created with.
    EXPECT_EQ(listed(kinds[0])[0]["name"], "Docs");
}

TEST_F(media_container_api, the_home_lists_every_kind_locked_or_open_for_each_viewer)
{
    for (const auto& kind : kinds) {
        create(kind.collection, free_body("Open"), kind.single);
        create(kind.collection, gold_body("Gold"), kind.single);
    }
    struct viewer {
        const char* who;
        std::string token;
        bool gold_locked;
    };
    // The owner and the plan-gold subscriber see the gold container open; only the free member
    // finds it locked.
    const std::vector<viewer> viewers{{"the owner", owner_.token, false},
                                      {"a subscriber", paid_.token, false},
                                      {"a free member", member_.token, true}};
    for (const auto& v : viewers) {
        const auto home = call({get, path("/home"), {}, v.token}).body["community"];
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string{v.who} + " " + kind.home_list);
            EXPECT_EQ(home[kind.home_count], 2);
            ASSERT_EQ(home[kind.home_list].size(), 2u);
            // Index 0 is the free container and index 1 the gold one, so these checks rely on the
            // home listing containers in creation order.
            EXPECT_EQ(home[kind.home_list][0]["isLocked"], false);
            EXPECT_EQ(home[kind.home_list][1]["isLocked"], v.gold_locked);
            // A locked container shows its name but not what it holds.
            EXPECT_EQ(home[kind.home_list][1]["description"].is_null(), v.gold_locked);
        }
    }
}

}  // namespace
}  // namespace cloverhub::testing
