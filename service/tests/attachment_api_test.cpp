/*
 * Checks that the room and direct-message paths store only attachment addresses that are the
 * sender's own uploads of the right kind. Each malformed, foreign, missing or surplus address is
 * refused with 400 and a message, and nothing is stored. It also checks that edits and inbox
 * messages drop attachment fields. The fixture adds a room channel and opens a conversation from
 * paid_ to owner_. The upload helper posts a multipart form and returns the address the service
 * answers.
 */
#include "community_fixture.hpp"
#include "security/random.hpp"
#include "upload_form.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;
constexpr auto post = http::verb::post;

// A room and a direct conversation, where Pia writes and Olive, who is in both, has uploads too.
class attachment_api : public community_server {
protected:
    attachment_api() : community_server("Attachers", "outsider@example.com", "Otto") {}

    void SetUp() override
    {
        community_server::SetUp();
        // The room's messages path is kept so every test can post and read on it.
        room_messages_ = add_room_messages("general");
        // paid_ opens the conversation with owner_ as the target; the messages path is built from
        // the returned conversation id.
        const auto conversation = call({post, "/api/dm/conversations", json{{"targetUserId", owner_.id}}, paid_.token});
        dm_messages_ =
            "/api/dm/conversations/" + conversation.body["conversation"]["id"].get<std::string>() + "/messages";
    }

    // Uploads on a channel's messages path and answers the address.
    std::string upload(const user& who, const std::string& messages, const std::string& kind)
    {
        // Image uploads send the PNG bytes and file uploads send plain text; both use the same
        // form file name.
        const auto reply = call({post,
                                 messages + "/upload-" + kind,
                                 std::nullopt,
                                 who.token,
                                 {{"Content-Type", upload_form_type}},
                                 upload_form(kind == "image" ? png_bytes : "plain text", "p.txt")});
        EXPECT_EQ(reply.status, 200u) << reply.body.dump();
        // A failed upload yields an empty address, so the later cases fail visibly instead of
        // crashing on a missing field.
        return reply.body.value(kind == "image" ? "imageUrl" : "fileUrl", "");
    }

    std::string room_messages_, dm_messages_;
};

TEST_F(attachment_api, messages_attach_only_the_senders_own_uploads_on_every_path)
{
    // The same checks run on both paths, and each iteration is labeled in failure output.
    for (const auto& messages : {room_messages_, dm_messages_}) {
        SCOPED_TRACE(messages);
        const auto image = upload(paid_, messages, "image");
        const auto file = upload(paid_, messages, "file");
        const auto others_image = upload(owner_, messages, "image");
        const auto others_file = upload(owner_, messages, "file");
        // This address has the shape of an upload, but its fresh guid names no stored file.
        const auto missing = context_->public_url() + "/uploads/" + security::new_guid() + ".png";
        // The cases cover control characters that could split an address, script addresses,
        // foreign or missing uploads, a fifth image, a file in an image slot and a query suffix.
        // Four images are accepted later, so five is one too many.
        const auto cases = std::vector<std::pair<const char*, json>>{
            {"a line break smuggling a javascript: address", {{"imageUrls", {image + "\njavascript:alert(1)"}}}},
            {"a line break smuggling a fifth entry", {{"imageUrls", {image + "\nx", image, image, image}}}},
            {"a carriage return", {{"imageUrls", {image + "\r"}}}},
            {"a tab", {{"imageUrls", {"\t" + image}}}},
            {"a NUL", {{"imageUrls", {image + std::string{"\0x", 2}}}}},
            {"a next-line character", {{"imageUrls", {image + "\u0085"}}}},
            {"a javascript: address", {{"imageUrls", {"javascript:alert(1)"}}}},
            {"someone else's upload", {{"imageUrls", {others_image}}}},
            {"an upload that does not exist", {{"imageUrls", {missing}}}},
            {"five images", {{"imageUrls", {image, image, image, image, image}}}},
            {"a file posing as an image", {{"imageUrls", {file}}}},
            {"an address with a query", {{"imageUrls", {image + "?v=1"}}}},
            {"a file address with a line break", {{"fileUrl", file + "\n"}, {"fileName", "f.bin"}}},
            {"someone else's file", {{"fileUrl", others_file}, {"fileName", "f.bin"}}},
        };
        // Each case is copied by value, so adding the content leaves the table unchanged.
        for (auto [what, body] : cases) {
            body["content"] = "look";
            const auto reply = call({post, messages, body, paid_.token});
            EXPECT_EQ(reply.status, 400u) << what << ": " << reply.body.dump();
            EXPECT_FALSE(reply.body.value("message", "").empty()) << what;
        }
        // The refused posts above left the channel empty.
        EXPECT_TRUE(call({get, messages, {}, paid_.token}).body["messages"].empty()) << "nothing was stored";

        const auto sent = call({post, messages,
                                json{{"content", "all mine"},
                                     {"imageUrls", {image, image, image, image}},
                                     {"fileUrl", file},
                                     {"fileName", "f.bin"}},
                                paid_.token});
        ASSERT_EQ(sent.status, 200u) << sent.body.dump();
        // The stored message is read as owner_, the other member, to check what a recipient sees.
        const auto stored = call({get, messages, {}, owner_.token}).body["messages"];
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]["imageUrls"], json({image, image, image, image}));
        EXPECT_EQ(stored[0]["fileUrl"], file);
    }
}

// Edits and inbox messages carry text only: attachment fields in them are never stored.
TEST_F(attachment_api, text_only_paths_leave_attachments_out)
{
    const auto image = upload(paid_, room_messages_, "image");
    const auto sent = call({post, room_messages_, json{{"content", "x"}, {"imageUrls", {image}}}, paid_.token});
    ASSERT_EQ(sent.status, 200u) << sent.body.dump();
    // The same smuggled fields serve both the edit and the inbox message.
    const json smuggled = {{"imageUrls", {image + "\njavascript:alert(1)", "javascript:alert(1)"}},
                           {"fileUrl", "javascript:alert(1)"}};
    auto edit = smuggled;
    edit["content"] = "edited";
    const auto message = room_messages_ + "/" + sent.body["data"]["id"].get<std::string>();
    // The edit is accepted, yet only its text changes: the original image stays and no fileUrl
    // appears.
    ASSERT_EQ(call({put, message, edit, paid_.token}).status, 200u);
    const auto edited = call({get, room_messages_, {}, owner_.token}).body["messages"][0];
    EXPECT_EQ(edited["content"], "edited");
    EXPECT_EQ(edited["imageUrls"], json({image}));
    EXPECT_FALSE(edited.contains("fileUrl"));

    auto note = smuggled;
    note["content"] = "hello";
    // community_ comes from the fixture; my-thread is the caller's own inbox thread.
    const auto inbox = "/api/community/" + community_ + "/inbox/my-thread/messages";
    ASSERT_EQ(call({post, inbox, note, paid_.token}).status, 200u);
    const auto thread = call({get, inbox, {}, paid_.token}).body["messages"];
    ASSERT_EQ(thread.size(), 1u);
    EXPECT_FALSE(thread[0].contains("imageUrls"));
    EXPECT_FALSE(thread[0].contains("fileUrl"));
}

}  // namespace
}  // namespace cloverhub::testing
