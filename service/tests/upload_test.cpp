/*
 * Tests the multipart reader and the image sniffer directly, then drives the running service
 * through its upload routes: profile and cover images, community icon and banner, and room
 * attachments. Every form comes from upload_form with the same boundary, so each request sends
 * form_type as its Content-Type. stored_files lists the uploads folder under the data directory,
 * temporary files included, so tests can check that a refused or failed upload leaves nothing
 * behind. upload_api posts forms with a caller's token, and attachment_upload posts to a room's
 * upload-file route as the community member.
 */
#include "api_fixture.hpp"
#include "community_fixture.hpp"
#include "security/random.hpp"
#include "test_client.hpp"
#include "upload_form.hpp"
#include "uploads/multipart.hpp"
#include "uploads/upload_store.hpp"

#include <filesystem>
#include <fstream>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto boundary = upload_boundary;
const auto& form_type = upload_form_type;

// Keeps the file name and declared type fixed and varies only the part name, so a form whose
// single part is not named "file" can be built for the refusal cases.
std::string form(std::string_view name, std::string_view content)
{
    return upload_form(content, "a;b.png", "image/png", name);
}

TEST(multipart, reads_the_one_file_part_and_refuses_other_forms)
{
    const auto body = form("file", png_bytes);
    const auto part = uploads::single_file(form_type, body);
    ASSERT_TRUE(part.has_value()) << part.error();
    EXPECT_EQ(part->content, png_bytes);
    EXPECT_EQ(part->file_name, "a;b.png");
    EXPECT_EQ(part->content_type, "image/png");

    // The boundary parameter may be sent quoted; the same body must still be read with the quotes
    // around the boundary.
    const auto quoted_boundary = "multipart/form-data; boundary=\"" + std::string{boundary} + "\"";
    EXPECT_TRUE(uploads::single_file(quoted_boundary, body).has_value());

    // Joins two forms into one body with two parts. Dropping the last 4 bytes ("--\r\n") of the
    // first form leaves it ending in "\r\n--" plus the boundary. Adding "\r\n" and the second form
    // minus its first boundary.size() + 4 bytes ("--", the boundary, "\r\n") continues straight
    // into the second part's headers.
    const auto two_parts = form("file", "a").substr(0, form("file", "a").size() - 4) + "\r\n" +
                           form("file", "b").substr(boundary.size() + 4);
    // Each pair must be refused: a non-multipart type, a multipart type without a boundary, a part
    // not named "file", two parts, a body cut in half, and an empty body.
    for (const auto& [type, content] :
         std::vector<std::pair<std::string, std::string>>{{"application/json", body},
                                                          {"multipart/form-data", body},
                                                          {form_type, form("avatar", png_bytes)},
                                                          {form_type, two_parts},
                                                          {form_type, body.substr(0, body.size() / 2)},
                                                          {form_type, ""}}) {
        EXPECT_FALSE(uploads::single_file(type, content).has_value()) << type << "\n" << content;
    }
}

TEST(image_sniffing, trusts_bytes_not_names)
{
    EXPECT_EQ(uploads::sniff_image(png_bytes)->content_type, "image/png");
    EXPECT_EQ(uploads::sniff_image("\xFF\xD8\xFF\xE0rest")->extension, "jpg");
    EXPECT_EQ(uploads::sniff_image("GIF89a...")->extension, "gif");
    // The length is given explicitly because the literal holds NUL bytes, and a view built from a
    // bare char pointer would stop at the first one.
    EXPECT_EQ(uploads::sniff_image(std::string_view{"RIFF\x10\0\0\0WEBPVP8 ", 16})->extension, "webp");
    // Text that only claims to be an image by its context is refused, since the decision rests on
    // leading bytes alone.
    EXPECT_FALSE(uploads::sniff_image("<svg onload=alert(1)>").has_value());
    // A RIFF container whose form type is WAVE is refused, so the check looks past the first four
    // bytes before answering webp.
    EXPECT_FALSE(uploads::sniff_image(std::string_view{"RIFF\x10\0\0\0WAVE", 12}).has_value());
}

// Everything in the uploads folder, finished files and temporary ones alike.
std::vector<std::string> stored_files(const std::filesystem::path& data)
{
    std::vector<std::string> names;
    // Before any upload the folder may not exist yet; that counts as an empty listing rather than
    // an error.
    if (!std::filesystem::exists(data / "uploads")) return names;
    for (const auto& entry : std::filesystem::directory_iterator{data / "uploads"}) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so comparisons with expected lists do not depend on directory iteration order.
    std::ranges::sort(names);
    return names;
}

class upload_api : public api_server {
protected:
    api_reply upload(const std::string& target, const std::string& body, const std::string& token)
    {
        // An empty token is passed through as well, which the refusal test uses to reach the
        // not-signed-in answer.
        return call({http::verb::post, target, {}, token, {{"Content-Type", form_type}}, body});
    }
};

TEST_F(upload_api, avatar_is_stored_served_and_set_on_the_profile)
{
    const std::string token = register_user("pics@example.com")["token"];
    const auto reply = upload("/api/user/profile-image", form("file", png_bytes), token);
    ASSERT_EQ(reply.status, 200u) << reply.body.dump();
    const std::string url = reply.body["url"];
    EXPECT_EQ(call({http::verb::get, "/api/user/profile", {}, token}).body["user"]["profileImageUrl"], url);

    // The answered url is absolute, so only the part from "/uploads/" on is requested from the
    // test server.
    const auto path = url.substr(url.find("/uploads/"));
    test_connection connection{port()};
    const auto served = connection.exchange(make_request(http::verb::get, path));
    EXPECT_EQ(served.result_int(), 200u);
    EXPECT_EQ(served[http::field::content_type], "image/png");
    EXPECT_EQ(served.body(), png_bytes);
    // A percent-encoded parent step must not reach files outside the uploads folder; the answer is
    // 404.
    EXPECT_EQ(call({http::verb::get, "/uploads/..%2Fcloverhub.db"}).status, 404u);
    // A well-formed name with no stored file behind it is also 404.
    EXPECT_EQ(call({http::verb::get, "/uploads/00000000-0000-4000-8000-000000000000.png"}).status, 404u);
}

TEST_F(upload_api, refuses_non_images_oversized_files_and_strangers)
{
    const std::string token = register_user("pics@example.com")["token"];
    const auto disguised = upload("/api/user/profile-image", form("file", "<html>hi</html>"), token);
    EXPECT_EQ(disguised.status, 400u);
    EXPECT_EQ(disguised.body["message"], "Invalid file type. Only images are allowed.");

    // A valid PNG header followed by 6 MiB of zero bytes: it passes sniffing, exceeds the 5 MiB
    // profile limit and stays under the cover image's 10 MiB.
    const auto six_mib = png_bytes + std::string(6 * 1024 * 1024, '\0');
    const auto too_big = upload("/api/user/profile-image", form("file", six_mib), token);
    EXPECT_EQ(too_big.status, 413u);
    EXPECT_EQ(too_big.body["message"], "File size exceeds 5MB limit.");
    EXPECT_EQ(upload("/api/user/hero-image", form("file", six_mib), token).status, 200u) << "the cover allows 10 MiB";
    EXPECT_EQ(upload("/api/user/profile-image", form("file", png_bytes), "").status, 401u);

    const auto owner = register_user("owner@example.com");
    call({http::verb::post, "/api/community",
          json{{"name", "Pictures"}, {"category", "Photography"}, {"description", std::string(120, 'd')}},
          owner["token"]});
    // The community was created by the owner, so another signed-in user gets 403 on its icon.
    EXPECT_EQ(upload("/api/community/pictures/icon", form("file", png_bytes), token).status, 403u);
    const auto banner = upload("/api/community/pictures/banner", form("file", png_bytes), owner["token"]);
    ASSERT_EQ(banner.status, 200u);
    EXPECT_EQ(call({http::verb::get, "/api/community/pictures"}).body["community"]["bannerUrl"], banner.body["url"]);
    EXPECT_EQ(call({http::verb::delete_, "/api/community/pictures/banner", {}, owner["token"]}).status, 200u);
    // After the banner is deleted, the community shows a null bannerUrl again.
    EXPECT_EQ(call({http::verb::get, "/api/community/pictures"}).body["community"]["bannerUrl"], nullptr);
}

TEST_F(upload_api, a_request_that_fails_after_the_file_was_written_keeps_nothing)
{
    const std::string token = register_user("pics@example.com")["token"];
    // The profile update that follows the file's write fails, as a full disk would make it.
    context_->db().exec(
        "CREATE TRIGGER failing_profile BEFORE UPDATE ON users BEGIN "
        "SELECT RAISE(ABORT, 'simulated write failure'); END");
    EXPECT_EQ(upload("/api/user/profile-image", form("file", png_bytes), token).status, 500u);
    // The file written before the failure must be gone as well.
    EXPECT_EQ(stored_files(options_.data_dir), std::vector<std::string>{});

    // Dropped first so the second failure comes from the insert into uploads alone.
    context_->db().exec("DROP TRIGGER failing_profile");
    // The record of the upload itself cannot be written: the profile change is undone with it.
    context_->db().exec(
        "CREATE TRIGGER failing_upload BEFORE INSERT ON uploads BEGIN "
        "SELECT RAISE(ABORT, 'simulated write failure'); END");
    EXPECT_EQ(upload("/api/user/profile-image", form("file", png_bytes), token).status, 500u);
    EXPECT_EQ(stored_files(options_.data_dir), std::vector<std::string>{});
    // The profile image stays null, showing the profile change and the upload record stand or fall
    // together.
    EXPECT_EQ(call({http::verb::get, "/api/user/profile", {}, token}).body["user"]["profileImageUrl"], nullptr);
}

TEST_F(upload_api, temporary_files_left_by_an_interrupted_upload_are_removed_at_start)
{
    const std::string token = register_user("pics@example.com")["token"];
    const std::string url = upload("/api/user/profile-image", form("file", png_bytes), token).body["url"];
    // Adding 9 skips "/uploads/" and leaves just the stored file name.
    const auto kept = url.substr(url.find("/uploads/") + 9);
    // A file named like a temporary upload, as a crash in mid-write would leave it.
    std::ofstream{options_.data_dir / "uploads" / (".incoming-" + security::new_guid())} << "half an upload";
    ASSERT_EQ(stored_files(options_.data_dir).size(), 2u);
    restart();
    // After the restart only the finished upload remains, and it is still served.
    EXPECT_EQ(stored_files(options_.data_dir), std::vector<std::string>{kept});
    EXPECT_EQ(call({http::verb::get, "/uploads/" + kept}).status, 200u);
}

// A room where the member uploads attachments.
class attachment_upload : public community_server {
protected:
    attachment_upload() : community_server("Uploaders", "outsider@example.com", "Otto") {}

    void SetUp() override
    {
        community_server::SetUp();
        messages_ = add_room_messages("files");
    }

    api_reply upload_file(const std::string& file_name, const std::string& declared_type)
    {
        return call({http::verb::post,
                     messages_ + "/upload-file",
                     {},
                     member_.token,
                     {{"Content-Type", form_type}},
                     upload_form("some bytes", file_name, declared_type)});
    }

    // The messages path of the room made in SetUp; upload_file appends "/upload-file" to it.
    std::string messages_;
};

struct file_part_case {
    std::string name;
    std::string file_name;
    std::string declared_type;
    // The name and type the answer gives, or nothing when the upload is refused.
    std::optional<std::pair<std::string, std::string>> answered;
};

std::string repeated(std::string_view text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(attachment_upload, file_names_and_types_are_checked_and_cut_by_whole_characters)
{
    // Names are cut to 255 characters, not bytes: 300 "é" (600 bytes) become 255 of them, and "a"
    // plus 300 four-byte emoji become "a" plus 254 emoji, again 255 characters. A declared type of
    // 200 characters is replaced by application/octet-stream, while names or types that are not
    // valid UTF-8 or hold control or delete characters are refused with 400.
    const std::vector<file_part_case> cases{
        {"a two-byte character at the cut", repeated("é", 300), "text/plain",
         std::pair{repeated("é", 255), "text/plain"}},
        {"a four-byte character at the cut", "a" + repeated("👋", 300), "text/plain",
         std::pair{"a" + repeated("👋", 254), "text/plain"}},
        {"a name of every script", "résumé 履歴書 👋.txt", "text/plain", std::pair{"résumé 履歴書 👋.txt", "text/plain"}},
        {"an unbelievable type", "a.txt", std::string(200, 'x'), std::pair{"a.txt", "application/octet-stream"}},
        {"a name that is not UTF-8", "caf\xE9.txt", "text/plain", std::nullopt},
        {"a name cut inside a character", "ab\xE2\x82", "text/plain", std::nullopt},
        {"an overlong slash in the name",
         "..\xC0\xAF"
         "etc",
         "text/plain", std::nullopt},
        {"an encoded surrogate in the name", "\xED\xA0\x80.txt", "text/plain", std::nullopt},
        {"a control character in the name",
         "a\x01"
         "b.txt",
         "text/plain", std::nullopt},
        {"a delete character in the name",
         "a\x7F"
         "b.txt",
         "text/plain", std::nullopt},
        {"a type that is not UTF-8", "a.txt", "text/\xFF", std::nullopt},
        {"a control character in the type", "a.txt", "text/plain\x1B", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken per case, since earlier accepted cases have already stored files.
        const auto before = stored_files(options_.data_dir);
        const auto reply = upload_file(c.file_name, c.declared_type);
        if (!c.answered) {
            EXPECT_EQ(reply.status, 400u) << reply.body.dump();
            EXPECT_FALSE(reply.body.value("message", "").empty());
            EXPECT_EQ(stored_files(options_.data_dir), before) << "nothing is stored";
            continue;
        }
        ASSERT_EQ(reply.status, 200u) << reply.body.dump();
        EXPECT_EQ(reply.body["fileName"], c.answered->first);
        EXPECT_EQ(reply.body["contentType"], c.answered->second);
        // The answer goes on into a message as it is.
        const auto sent = call({http::verb::post, messages_,
                                json{{"content", "see attached"},
                                     {"fileUrl", reply.body["fileUrl"]},
                                     {"fileName", reply.body["fileName"]},
                                     {"fileContentType", reply.body["contentType"]}},
                                member_.token});
        EXPECT_EQ(sent.status, 200u) << sent.body.dump();
    }
}

}  // namespace
}  // namespace cloverhub::testing
