#include "api_fixture.hpp"
#include "test_client.hpp"
#include "uploads/multipart.hpp"
#include "uploads/upload_store.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

const std::string png_bytes = std::string{"\x89PNG\r\n\x1A\n", 8} + std::string(64, '\x01');
constexpr std::string_view boundary = "----cloverhubBoundary7MA4YWxk";

std::string form(std::string_view name, std::string_view content,
                 std::string_view declared_type = "image/png")
{
    std::string body = "--" + std::string{boundary} + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + std::string{name} + "\"; filename=\"a;b.png\"\r\n";
    body += "Content-Type: " + std::string{declared_type} + "\r\n\r\n";
    body += content;
    body += "\r\n--" + std::string{boundary} + "--\r\n";
    return body;
}

const std::string form_type = "multipart/form-data; boundary=" + std::string{boundary};

TEST(multipart, reads_the_one_file_part_and_refuses_other_forms)
{
    const auto body = form("file", png_bytes);
    const auto part = uploads::single_file(form_type, body);
    ASSERT_TRUE(part.has_value()) << part.error();
    EXPECT_EQ(part->content, png_bytes);
    EXPECT_EQ(part->file_name, "a;b.png");
    EXPECT_EQ(part->content_type, "image/png");

    const auto quoted_boundary = "multipart/form-data; boundary=\"" + std::string{boundary} + "\"";
    EXPECT_TRUE(uploads::single_file(quoted_boundary, body).has_value());

    const auto two_parts = form("file", "a").substr(0, form("file", "a").size() - 4) + "\r\n" +
                           form("file", "b").substr(boundary.size() + 4);
    for (const auto& [type, content] : std::vector<std::pair<std::string, std::string>>{
             {"application/json", body},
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
    EXPECT_EQ(uploads::sniff_image(std::string_view{"RIFF\x10\0\0\0WEBPVP8 ", 16})->extension, "webp");
    EXPECT_FALSE(uploads::sniff_image("<svg onload=alert(1)>").has_value());
    EXPECT_FALSE(uploads::sniff_image(std::string_view{"RIFF\x10\0\0\0WAVE", 12}).has_value());
}

class upload_api : public api_server {
protected:
    api_reply upload(const std::string& target, const std::string& body, const std::string& token)
    {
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

    const auto path = url.substr(url.find("/uploads/"));
    test_connection connection{port()};
    const auto served = connection.exchange(make_request(http::verb::get, path));
    EXPECT_EQ(served.result_int(), 200u);
    EXPECT_EQ(served[http::field::content_type], "image/png");
    EXPECT_EQ(served.body(), png_bytes);
    EXPECT_EQ(call({http::verb::get, "/uploads/..%2Fcloverhub.db"}).status, 404u);
    EXPECT_EQ(call({http::verb::get, "/uploads/00000000-0000-4000-8000-000000000000.png"}).status, 404u);
}

TEST_F(upload_api, refuses_non_images_oversized_files_and_strangers)
{
    const std::string token = register_user("pics@example.com")["token"];
    const auto disguised = upload("/api/user/profile-image", form("file", "<html>hi</html>"), token);
    EXPECT_EQ(disguised.status, 400u);
    EXPECT_EQ(disguised.body["message"], "Invalid file type. Only images are allowed.");

    const auto six_mib = png_bytes + std::string(6 * 1024 * 1024, '\0');
    const auto too_big = upload("/api/user/profile-image", form("file", six_mib), token);
    EXPECT_EQ(too_big.status, 413u);
    EXPECT_EQ(too_big.body["message"], "File size exceeds 5MB limit.");
    EXPECT_EQ(upload("/api/user/hero-image", form("file", six_mib), token).status, 200u)
        << "the cover allows 10 MiB";
    EXPECT_EQ(upload("/api/user/profile-image", form("file", png_bytes), "").status, 401u);

    const auto owner = register_user("owner@example.com");
    call({http::verb::post, "/api/community",
          json{{"name", "Pictures"}, {"category", "Photography"},
               {"description", std::string(120, 'd')}},
          owner["token"]});
    EXPECT_EQ(upload("/api/community/pictures/icon", form("file", png_bytes), token).status, 403u);
    const auto banner = upload("/api/community/pictures/banner", form("file", png_bytes), owner["token"]);
    ASSERT_EQ(banner.status, 200u);
    EXPECT_EQ(call({http::verb::get, "/api/community/pictures"}).body["community"]["bannerUrl"], banner.body["url"]);
    EXPECT_EQ(call({http::verb::delete_, "/api/community/pictures/banner", {}, owner["token"]}).status, 200u);
    EXPECT_EQ(call({http::verb::get, "/api/community/pictures"}).body["community"]["bannerUrl"], nullptr);
}

}  // namespace
}  // namespace cloverhub::testing
