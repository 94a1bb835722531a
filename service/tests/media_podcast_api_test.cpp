/*
 * Tests the podcast library. First come the RSS writer's escaping helpers, then episodes, audio
 * upload, private feeds and their keys through the HTTP API. The fixture creates a free category
 * whose name and author hold XML special characters, plus a plan-gold category. add_episode()
 * posts an episode and returns its id, send_audio() uploads a fixed byte string as an episode's
 * audio, and feeds() lists a user's feed addresses. The tests follow an episode from creation to
 * the app view and the RSS feed, and show that regenerating the key cuts old addresses and that
 * plan access governs feeds.
 */
#include "media/rss_writer.hpp"
#include "media_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;

// Fixed bytes uploaded as each test episode's audio; the ranged fetch later expects exactly its
// first three bytes back.
constexpr std::string_view sample_audio = "ID3\x03\x00 not really an episode, but bytes";

TEST(rss_writer, every_text_is_escaped_and_characters_xml_cannot_hold_are_dropped)
{
    // Markup characters become entities, and the control character \x01 is dropped while tab and
    // newline are kept.
    EXPECT_EQ(media::xml_escape("<b>Tom & \"Jerry\"'s</b>\x01\t\n"),
              "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&apos;s&lt;/b&gt;\t\n");
    // A sequence that closes CDATA is escaped like any other markup, so the text cannot end the
    // element early.
    EXPECT_EQ(media::xml_element("title", "]]></title><x>"), "<title>]]&gt;&lt;/title&gt;&lt;x&gt;</title>");
    EXPECT_EQ(media::rfc822_date(1'700'000'000'000), "Tue, 14 Nov 2023 22:13:20 GMT");
}

class media_podcast_api : public media_server {
protected:
    void SetUp() override
    {
        media_server::SetUp();
        // The name and author hold &, <, > and quotes so that the feed test can check each one is
        // escaped.
        auto body = free_body("Tea & <Talk>");
        body.update({{"author", "Ada \"AL\" Lovelace"}, {"language", "en"}, {"itunesCategory", "Technology"}});
        podcast_ = create("/podcast-library", body, "category");
        gold_ = create("/podcast-library", gold_body("Gold talk"), "category");
    }

    std::string add_episode(const std::string& category, const json& body)
    {
        const auto made = call({post, path("/podcast-library/" + category + "/episodes"), body, owner_.token});
        EXPECT_EQ(made.status, 200u) << made.body.dump();
        return made.body["episode"]["id"];
    }

    api_reply send_audio(const std::string& episode, std::string_view type = "audio/mpeg")
    {
        return upload(path("/podcast-library/episodes/" + episode + "/upload-audio"), owner_, sample_audio, "ep1.mp3",
                      type);
    }

    json feeds(const user& who)
    {
        return call({get, path("/podcast-library/feed-token"), {}, who.token}).body["feeds"];
    }

    std::string podcast_, gold_;
};

TEST_F(media_podcast_api, an_episode_with_audio_is_heard_in_the_app_and_through_the_private_feed)
{
    // This episode gets audio and a publishedAt time; the next one gets neither.
    const auto episode = add_episode(podcast_, {{"title", "Pilot <1>"},
                                                {"description", "Fish & chips"},
                                                {"seasonNumber", 1},
                                                {"episodeNumber", 2},
                                                {"episodeType", "full"},
                                                {"publishedAt", "2026-01-02T03:04:05Z"}});
    const auto unpublished = add_episode(podcast_, {{"title", "Next week"}});
    ASSERT_EQ(send_audio(episode).status, 200u);
    // Audio declared as text/html is refused, so the second episode stays without audio.
    EXPECT_EQ(send_audio(unpublished, "text/html").status, 400u);

    const auto category =
        call({get, path("/podcast-library/" + podcast_ + "/view"), {}, member_.token}).body["category"];
    ASSERT_EQ(category["episodes"].size(), 1u) << "members hear only episodes with audio";
    const auto view = call({get, path("/podcast-library/episodes/" + episode + "/view"), {}, member_.token});
    ASSERT_EQ(view.status, 200u) << view.body.dump();
    const std::string audio_url = view.body["episode"]["audioUrl"];
    // bytes=0-2 is an inclusive range of three bytes. It is answered with 206, just those bytes,
    // and the audio's type.
    const auto partial = fetch(audio_url, "bytes=0-2");
    EXPECT_EQ(partial.result_int(), 206u);
    EXPECT_EQ(partial.body(), "ID3");
    EXPECT_EQ(partial[http::field::content_type], "audio/mpeg");

    const auto feed_list = feeds(member_);
    ASSERT_EQ(feed_list.size(), 1u) << "the sold podcast has no feed for a free member";
    EXPECT_EQ(feed_list[0]["categoryId"], podcast_);
    const std::string feed_url = feed_list[0]["feedUrl"];
    EXPECT_EQ(feed_list[0]["applePodcastUrl"], "podcast://" + feed_url.substr(feed_url.find("://") + 3));
    // The feed address holds only letters, digits, "-", "_", ".", ":" and "/"; the last two are escaped.
    std::string escaped;
    for (const char c : feed_url) escaped += c == ':' ? "%3A" : c == '/' ? "%2F" : std::string(1, c);
    EXPECT_EQ(feed_list[0]["overcastUrl"], "overcast://x-callback-url/add?url=" + escaped);
    const auto rss = fetch(feed_url);
    ASSERT_EQ(rss.result_int(), 200u);
    EXPECT_EQ(rss[http::field::content_type], "application/rss+xml; charset=utf-8");
    const auto& xml = rss.body();
    // The fragments check the escaping of the category and episode texts, the published time in
    // RFC 822 form, the season, the block flag and the enclosure type.
    for (const auto* expected :
         {"<title>Tea &amp; &lt;Talk&gt;</title>", "<itunes:author>Ada &quot;AL&quot; Lovelace</itunes:author>",
          "<title>Pilot &lt;1&gt;</title>", "<description>Fish &amp; chips</description>",
          "<pubDate>Fri, 02 Jan 2026 03:04:05 GMT</pubDate>", "<itunes:season>1</itunes:season>",
          "<itunes:block>Yes</itunes:block>", "type=\"audio/mpeg\""}) {
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
    }
    // The episode without audio is left out of the feed.
    EXPECT_EQ(xml.find("Next week"), std::string::npos);
    EXPECT_NE(xml.find(audio_url), std::string::npos) << "the enclosure plays with the same key";
}

TEST_F(media_podcast_api, regenerating_stops_every_old_address)
{
    const auto episode = add_episode(podcast_, {{"title", "Pilot"}});
    ASSERT_EQ(send_audio(episode).status, 200u);
    const std::string old_feed = feeds(member_)[0]["feedUrl"];
    const std::string old_audio = call({get, path("/podcast-library/episodes/" + episode + "/view"), {}, member_.token})
                                      .body["episode"]["audioUrl"];
    // The member's regenerate answer already lists the new feed addresses.
    const auto renewed = call({post, path("/podcast-library/feed-token/regenerate"), json::object(), member_.token});
    ASSERT_EQ(renewed.status, 200u);
    const std::string new_feed = renewed.body["feeds"][0]["feedUrl"];
    EXPECT_NE(new_feed, old_feed);
    EXPECT_EQ(feeds(member_)[0]["feedUrl"], new_feed) << "the new address stays until the next change";
    // The old feed and the old audio address both answer 404, since both carry the replaced key.
    EXPECT_EQ(fetch(old_feed).result_int(), 404u);
    EXPECT_EQ(fetch(old_audio).result_int(), 404u);
    EXPECT_EQ(fetch(new_feed).result_int(), 200u);
    EXPECT_NE(feeds(paid_)[0]["feedUrl"], new_feed) << "each member has an address of their own";
}

TEST_F(media_podcast_api, the_sold_podcast_opens_to_subscribers_and_its_feed_closes_with_the_plan)
{
    const auto episode = add_episode(gold_, {{"title", "Gold pilot"}});
    ASSERT_EQ(send_audio(episode).status, 200u);
    EXPECT_EQ(call({get, path("/podcast-library/episodes/" + episode + "/view"), {}, member_.token}).status, 403u);
    EXPECT_EQ(call({get, path("/podcast-library/" + gold_ + "/view"), {}, outsider_.token}).status, 403u);
    const auto subscriber_feeds = feeds(paid_);
    // The subscriber gets both feeds, the free one first and the gold one second.
    ASSERT_EQ(subscriber_feeds.size(), 2u);
    const std::string gold_feed = subscriber_feeds[1]["feedUrl"];
    EXPECT_EQ(fetch(gold_feed).result_int(), 200u);
    // A key of the free member does not open the sold podcast either.
    const std::string member_feed = feeds(member_)[0]["feedUrl"];
    // The free member's key placed on the gold category's feed path answers 404, not 403.
    EXPECT_EQ(
        fetch(member_feed.substr(0, member_feed.find("/podcasts/")) + "/podcasts/" + gold_ + "/feed.xml").result_int(),
        404u);
    // Cancelling the subscription in the store closes the gold feed on its next fetch.
    store::subscription_store{context_->db()}.cancel_all(community_, paid_.id, context_->now_ms());
    EXPECT_EQ(fetch(gold_feed).result_int(), 404u);
}

TEST_F(media_podcast_api, bad_episode_input_is_refused_and_order_needs_every_episode_once)
{
    const auto first = add_episode(podcast_, {{"title", "One"}});
    const auto second = add_episode(podcast_, {{"title", "Two"}});
    struct bad_case {
        const char* what;
        json body;
    };
    // Each body gets 400: the title is missing, publishedAt does not parse, the season is
    // negative, the episode number is fractional, or the episode type is unknown.
    const std::vector<bad_case> bodies{
        {"no title", {{"description", "x"}}},
        {"a broken date", {{"title", "X"}, {"publishedAt", "next tuesday"}}},
        {"a negative season", {{"title", "X"}, {"seasonNumber", -1}}},
        {"a fractional episode number", {{"title", "X"}, {"episodeNumber", 1.5}}},
        {"an unknown episode type", {{"title", "X"}, {"episodeType", "teaser"}}},
    };
    for (const auto& c : bodies) {
        EXPECT_EQ(call({post, path("/podcast-library/" + podcast_ + "/episodes"), c.body, owner_.token}).status, 400u)
            << c.what;
    }
    const auto reorder = path("/podcast-library/" + podcast_ + "/reorder-episodes");
    // The order must name each of the category's episodes exactly once. A missing id, a duplicate,
    // an unknown extra id and a non-list each get 400.
    for (const auto& ids : {json{first}, json{first, first}, json{first, second, "x"}, json("x")}) {
        EXPECT_EQ(call({put, reorder, json{{"episodeIds", ids}}, owner_.token}).status, 400u) << ids.dump();
    }
    // The complete reversed list is accepted, and the episodes list then follows that order.
    ASSERT_EQ(call({put, reorder, json{{"episodeIds", {second, first}}}, owner_.token}).status, 200u);
    const auto episodes =
        call({get, path("/podcast-library/" + podcast_ + "/episodes"), {}, owner_.token}).body["episodes"];
    ASSERT_EQ(episodes.size(), 2u);
    EXPECT_EQ(episodes[0]["id"], second);
    EXPECT_EQ(episodes[1]["id"], first);
    // Only administrators may set the cover image, so the member's upload gets 403.
    EXPECT_EQ(
        upload(path("/podcast-library/" + podcast_ + "/cover-image"), member_, png_bytes, "c.png", "image/png").status,
        403u);
    const auto cover =
        upload(path("/podcast-library/" + podcast_ + "/cover-image"), owner_, png_bytes, "c.png", "image/png");
    ASSERT_EQ(cover.status, 200u) << cover.body.dump();
    EXPECT_TRUE(cover.body["category"]["coverImageUrl"].is_string());
}

}  // namespace
}  // namespace cloverhub::testing
