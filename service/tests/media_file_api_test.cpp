/*
 * Tests uploading, listing and downloading folder files, plus album photos, through the HTTP API.
 * The fixture creates one free folder and one plan-gold folder as the owner before each test, and
 * member_files() reads a folder's file list as a given user. Each listed file carries a fileUrl
 * that fetch() opens without a token. The tests show that this address depends on a per-member
 * key, which regenerating replaces, and on the member's current access to the folder.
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

class media_file_api : public media_server {
protected:
    void SetUp() override
    {
        media_server::SetUp();
        open_ = create("/files/folders", free_body("Handouts"), "folder");
        gold_ = create("/files/folders", gold_body("Gold files"), "folder");
    }

    json member_files(const std::string& folder, const user& who)
    {
        return call({get, path("/files/member/folders/" + folder + "/files"), {}, who.token}).body;
    }

    std::string open_, gold_;
};

TEST_F(media_file_api, a_file_is_stored_by_its_own_name_and_downloaded_as_an_attachment)
{
    // The stored name keeps its "../" parts and its space; the download headers below show how
    // that name is written out.
    const auto uploaded = upload(path("/files/folders/" + open_ + "/upload"), owner_, "%PDF-1.7 notes",
                                 "../../etc/notes 1.pdf", "application/pdf");
    ASSERT_EQ(uploaded.status, 200u) << uploaded.body.dump();

    const auto files = member_files(open_, member_)["files"];
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["fileName"], "../../etc/notes 1.pdf");
    // 14 is the byte length of the uploaded text.
    EXPECT_EQ(files[0]["fileSize"], 14);
    EXPECT_EQ(files[0]["contentType"], "application/pdf");
    EXPECT_TRUE(files[0]["uploadedByName"].get<std::string>().starts_with("Olive")) << files[0].dump();

    // The browser that opens the address has no token; the address alone lets the member in.
    const auto download = fetch(files[0]["fileUrl"]);
    ASSERT_EQ(download.result_int(), 200u);
    EXPECT_EQ(download.body(), "%PDF-1.7 notes");
    // The download is served as a generic octet stream, not as the application/pdf type given at
    // upload.
    EXPECT_EQ(download[http::field::content_type], "application/octet-stream");
    // The plain filename replaces each "/" with "_", while filename* percent-encodes the original
    // UTF-8 name, with "/" as %2F and the space as %20.
    EXPECT_EQ(download[http::field::content_disposition],
              "attachment; filename=\".._.._etc_notes 1.pdf\"; filename*=UTF-8''..%2F..%2Fetc%2Fnotes%201.pdf");
    EXPECT_EQ(download["X-Content-Type-Options"], "nosniff");
}

TEST_F(media_file_api, bad_uploads_are_refused_and_nothing_is_listed)
{
    struct bad_upload {
        const char* what;
        std::string bytes;
        const char* name;
        const char* type;
        unsigned status;
    };
    // Three uploads are refused with 400 for their type or for being empty. The one over the limit
    // is 50 * 1024 * 1024 + 1 = 52,428,801 bytes, one byte too many, and gets 413 instead.
    const std::vector<bad_upload> cases{
        {"a page a browser would run", "<script>alert(1)</script>", "a.html", "text/html", 400},
        {"an unknown binary", "MZ\x90", "setup.exe", "application/x-msdownload", 400},
        {"an empty file", "", "empty.txt", "text/plain", 400},
        {"a file over 50 MB", std::string(50 * 1024 * 1024 + 1, 'x'), "big.txt", "text/plain", 413},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upload(path("/files/folders/" + open_ + "/upload"), owner_, c.bytes, c.name, c.type).status, c.status)
            << c.what;
    }
    // A plain member may not upload, even into the free folder.
    EXPECT_EQ(upload(path("/files/folders/" + open_ + "/upload"), member_, "text", "a.txt", "text/plain").status, 403u);
    // The owner's listing stays empty, so no refused upload left a file behind.
    EXPECT_TRUE(member_files(open_, owner_)["files"].empty());
}

TEST_F(media_file_api, a_sold_folder_opens_only_to_its_subscribers_and_administrators)
{
    ASSERT_EQ(upload(path("/files/folders/" + gold_ + "/upload"), owner_, "gold", "gold.txt", "text/plain").status,
              200u);
    const auto folders = call({get, path("/files/member/folders"), {}, member_.token}).body["folders"];
    // The free folder comes first and the gold one second; the locked folder still reports its
    // file count to the free member.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1]["isLocked"], true);
    EXPECT_EQ(folders[1]["fileCount"], 1);

    struct viewer {
        const char* who;
        const user* account;
        unsigned status;
    };
    // Only the subscriber and the owner may list the gold folder's files; the free member and the
    // outsider get 403.
    for (const auto& v : std::vector<viewer>{{"free member", &member_, 403u},
                                             {"subscriber", &paid_, 200u},
                                             {"owner", &owner_, 200u},
                                             {"outsider", &outsider_, 403u}}) {
        const auto answer = call({get, path("/files/member/folders/" + gold_ + "/files"), {}, v.account->token});
        EXPECT_EQ(answer.status, v.status) << v.who;
    }
    EXPECT_EQ(member_files(gold_, member_)["message"], "You do not have access to this folder");
    // Appending x to a valid id gives an unknown folder, which is answered with its own message.
    EXPECT_EQ(call({get, path("/files/member/folders/" + open_ + "x/files"), {}, member_.token}).body["message"],
              "Folder not found");

    // An address handed out earlier stops working when the subscription ends.
    const std::string url = member_files(gold_, paid_)["files"][0]["fileUrl"];
    EXPECT_EQ(fetch(url).result_int(), 200u);
    // Cancelling the subscription directly in the store, with no HTTP call, makes the earlier
    // address answer 403 on its next fetch, so access is checked on each download.
    store::subscription_store{context_->db()}.cancel_all(community_, paid_.id, context_->now_ms());
    EXPECT_EQ(fetch(url).result_int(), 403u);
}

TEST_F(media_file_api, download_addresses_need_a_current_key_and_a_file_of_its_community)
{
    ASSERT_EQ(upload(path("/files/folders/" + open_ + "/upload"), owner_, "hello", "a.txt", "text/plain").status, 200u);
    const std::string url = member_files(open_, member_)["files"][0]["fileUrl"];
    const auto key_start = url.find("/media/") + 7;
    const auto key = url.substr(key_start, url.find('/', key_start) - key_start);
    const auto file_id = url.substr(url.rfind('/') + 1);

    // Dropping the key's first character and adding x keeps its length but changes its value, and
    // an unknown key answers 404.
    EXPECT_EQ(fetch("/media/" + key.substr(1) + "x/files/" + file_id).result_int(), 404u) << "a guessed key";
    EXPECT_EQ(fetch("/media/" + key + "/files/00000000-0000-4000-8000-000000000000").result_int(), 404u);
    // The member's regenerate call on the podcast path also replaces the key used in file
    // addresses, so the earlier url stops working.
    ASSERT_EQ(call({post, path("/podcast-library/feed-token/regenerate"), json::object(), member_.token}).status, 200u);
    EXPECT_EQ(fetch(url).result_int(), 404u) << "a replaced key";
    // The file is deleted by its id alone under /files, without naming its folder.
    ASSERT_EQ(call({del, path("/files/" + file_id), {}, owner_.token}).status, 200u);
    EXPECT_TRUE(member_files(open_, member_)["files"].empty());
}

TEST_F(media_file_api, album_photos_are_images_with_optional_titles_behind_the_albums_lock)
{
    const auto album = create("/photo-albums", gold_body("Trips"), "album");
    const auto base = path("/photo-albums/" + album);
    // An upload declared as image/png but holding text is refused, with a message naming the file.
    EXPECT_EQ(upload(base + "/upload", owner_, "not an image", "notes.txt", "image/png").body["message"],
              "\"notes.txt\" is not an image file");
    ASSERT_EQ(upload(base + "/upload", owner_, png_bytes, "beach.png", "image/png").status, 200u);
    const auto photo = call({get, base + "/photos", {}, owner_.token}).body["photos"][0];
    EXPECT_EQ(photo["fileName"], "beach.png");
    // No title was given, so the title is null rather than an empty string.
    EXPECT_TRUE(photo["title"].is_null());

    const std::string photo_path = base + "/photos/" + std::string{photo["id"]};
    ASSERT_EQ(call({put, photo_path, json{{"title", "Beach"}, {"description", "Sunny"}}, owner_.token}).status, 200u);
    // A title must be a string, so the number 3 is refused.
    EXPECT_EQ(call({put, photo_path, json{{"title", 3}}, owner_.token}).status, 400u);

    EXPECT_EQ(call({get, base + "/view", {}, member_.token}).status, 403u);
    const auto view = call({get, base + "/view", {}, paid_.token});
    ASSERT_EQ(view.status, 200u) << view.body.dump();
    EXPECT_EQ(view.body["album"]["name"], "Trips");
    EXPECT_EQ(view.body["album"]["photos"][0]["title"], "Beach");
    EXPECT_EQ(view.body["album"]["photos"][0]["description"], "Sunny");
    // The home entry counts the album's photos and uses the photo's own address as the album
    // cover.
    const auto home = call({get, path("/home"), {}, paid_.token}).body["community"]["photoAlbums"][0];
    EXPECT_EQ(home["photoCount"], 1);
    EXPECT_EQ(home["coverPhotoUrl"], view.body["album"]["photos"][0]["fileUrl"]);

    // Saving an empty title clears it back to null in the album view.
    ASSERT_EQ(call({put, photo_path, json{{"title", ""}}, owner_.token}).status, 200u);
    EXPECT_TRUE(call({get, base + "/view", {}, paid_.token}).body["album"]["photos"][0]["title"].is_null());
    // Photos are deleted by id under /photo-albums/photos, without naming the album.
    ASSERT_EQ(call({del, path("/photo-albums/photos/" + std::string{photo["id"]}), {}, owner_.token}).status, 200u);
    EXPECT_TRUE(call({get, base + "/view", {}, owner_.token}).body["album"]["photos"].empty());
}

}  // namespace
}  // namespace cloverhub::testing
