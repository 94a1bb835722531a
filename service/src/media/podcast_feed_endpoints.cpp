/*
 * Serves the private podcast feeds: it hands out each member's media key inside feed addresses and
 * answers the RSS feed and audio requests made with that key. The feed and audio routes take no
 * session; holder_of_path turns the key in the path into its owner and checks the owner still has
 * a role in the key's community. open_podcast then allows only a podcast of that community that is
 * unlocked for that owner. The feed lists only playable episodes, and each enclosure points at the
 * audio route with the same key, which serves the stored bytes whole or as one byte range.
 */
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "media/media_access.hpp"
#include "media/media_links.hpp"
#include "media/media_views.hpp"
#include "media/routes.hpp"
#include "media/rss_writer.hpp"
#include "video/byte_range.hpp"

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using media::xml_element;
using media::xml_escape;
using store::media_kind;

// One entry per podcast the member may open; the player links carry the same private address.
nlohmann::json feeds_of(service_context& context, const media_member& member, const std::string& key)
{
    auto feeds = nlohmann::json::array();
    for (const auto& category : store::media_store{context.db()}.containers(member.community.id, media_kind::podcast)) {
        // Locked podcasts are left out, so a member only gets addresses for feeds that
        // open_podcast will accept.
        if (is_locked(context, category, member.caller.user_id, member.role)) continue;
        const auto feed = podcast_feed_url(context, key, category.id);
        const auto without_scheme = feed.substr(feed.find("://") + 3);
        feeds.push_back({{"categoryId", category.id},
                         {"feedUrl", feed},
                         {"applePodcastUrl", "podcast://" + without_scheme},
                         {"overcastUrl", "overcast://x-callback-url/add?url=" + percent_encoded(feed)}});
    }
    return feeds;
}

api_response feed_token(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    // Uses the member's current key.
    const auto key = media_key_for(context, member.community.id, member.caller.user_id);
    return json_response(200, {{"success", true}, {"feeds", feeds_of(context, member, key)}});
}

api_response regenerate(service_context& context, const route_context& route)
{
    const auto member = require_media_member(context, route);
    // A new key replaces the member's key, and the feeds are rebuilt with it so the answer holds
    // the new addresses.
    const auto key = regenerate_media_key(context, member.community.id, member.caller.user_id);
    return json_response(200, {{"success", true},
                               {"message", "Your feed address has been replaced."},
                               {"feeds", feeds_of(context, member, key)}});
}

/// The member a media key stands for, who must still belong to the key's community.
struct key_holder {
    // The decoded key as it came in the path, reused to build the audio addresses in the feed.
    std::string key;
    media_key_owner owner;
    // The owner's role at the time of the request, used for lock checks.
    store::community_role role = store::community_role::member;
};

key_holder holder_of_path(service_context& context, const route_context& route)
{
    const auto key = decode_segment(route.params.at("key"));
    // Each step runs only if the previous one succeeded: the key must decode, have an owner, and
    // that owner must still have a role in the community.
    auto owner = key ? media_key_owner_of(context, *key) : std::nullopt;
    const auto role =
        owner ? store::community_store{context.db()}.role_of(owner->community_id, owner->user_id) : std::nullopt;
    if (!role) {
        // A bad key, an unknown key and a former member all get the same 404.
        throw api_error{404, "This feed address is not valid any more."};
    }
    return {*key, std::move(*owner), *role};
}

// A locked or unknown podcast answers alike, so a feed address says nothing about the others.
store::media_container open_podcast(service_context& context, const key_holder& holder,
                                    const std::optional<store::media_container>& category)
{
    // A podcast from another community is refused even with a valid key, and so is a container of
    // any other kind or one locked for the key's owner.
    if (!category || category->community_id != holder.owner.community_id || category->kind != media_kind::podcast ||
        is_locked(context, *category, holder.owner.user_id, holder.role)) {
        throw api_error{404, "Podcast not found"};
    }
    return *category;
}

std::string item_xml(service_context& context, const key_holder& holder, const store::media_item& episode)
{
    std::string xml = "<item>";
    xml += xml_element("title", episode.title);
    xml += xml_element("description", episode.description.value_or(""));
    xml += "<guid isPermaLink=\"false\">" + xml_escape(episode.id) + "</guid>";
    // When no publication time is set, the creation time is used.
    xml += xml_element("pubDate", media::rfc822_date(episode.published_at.value_or(episode.created_at)));
    // The enclosure carries the key-bearing audio address, the stored file size as length, and
    // audio/mpeg when no type is stored.
    xml += "<enclosure url=\"" + xml_escape(episode_audio_url(context, holder.key, episode.id)) + "\" length=\"" +
           std::to_string(episode.file_size) + "\" type=\"" + xml_escape(episode.content_type.value_or("audio/mpeg")) +
           "\"/>";
    // Optional episode tags are written only when their values exist.
    if (episode.season_number) xml += xml_element("itunes:season", std::to_string(*episode.season_number));
    if (episode.episode_number) xml += xml_element("itunes:episode", std::to_string(*episode.episode_number));
    if (episode.episode_type) xml += xml_element("itunes:episodeType", *episode.episode_type);
    if (episode.image_url) xml += "<itunes:image href=\"" + xml_escape(*episode.image_url) + "\"/>";
    return xml + "</item>";
}

std::string setting_text(const store::media_container& category, const char* name)
{
    const auto& settings = category.fields.settings;
    // A missing setting or one that is not a string gives an empty string, which the caller treats
    // as "leave the tag out".
    return settings.contains(name) && settings[name].is_string() ? settings[name].get<std::string>() : std::string{};
}

api_response feed(service_context& context, const route_context& route)
{
    const auto holder = holder_of_path(context, route);
    const auto id = decode_segment(route.params.at("categoryId"));
    store::media_store media{context.db()};
    // An undecodable category id is passed as nullopt, so it gets the same 404 as an unknown or
    // locked podcast.
    const auto category = open_podcast(context, holder, id ? media.find(*id) : std::nullopt);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel>";
    xml += xml_element("title", category.fields.name);
    // The channel's page is the community in the web client, where the member listens too.
    xml += xml_element("link", context.options().app_url + "/app/community/" + category.community_id);
    xml += xml_element("description", category.fields.description.value_or(""));
    if (const auto language = setting_text(category, "language"); !language.empty()) {
        xml += xml_element("language", language);
    }
    if (const auto author = setting_text(category, "author"); !author.empty()) {
        xml += xml_element("itunes:author", author);
    }
    if (const auto genre = setting_text(category, "itunesCategory"); !genre.empty()) {
        xml += "<itunes:category text=\"" + xml_escape(genre) + "\"/>";
    }
    // A missing isExplicit counts as false.
    const bool is_explicit = category.fields.settings.value("isExplicit", false);
    xml += xml_element("itunes:explicit", is_explicit ? "true" : "false");
    if (category.cover_image_url) xml += "<itunes:image href=\"" + xml_escape(*category.cover_image_url) + "\"/>";
    // A private feed must stay out of the players' public directories.
    xml += xml_element("itunes:block", "Yes");
    for (const auto& episode : media.items(category.id)) {
        // The same playability rule as the members' view, so drafts and future episodes stay out
        // of the feed.
        if (is_playable(context, media_kind::podcast, episode)) {
            xml += item_xml(context, holder, episode);
        }
    }
    xml += "</channel></rss>\n";
    api_response response;
    response.set_header("Content-Type", "application/rss+xml; charset=utf-8");
    // no-store keeps the key-bearing document out of shared caches.
    response.set_header("Cache-Control", "private, no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.body = std::move(xml);
    return response;
}

api_response audio(service_context& context, const route_context& route)
{
    const auto holder = holder_of_path(context, route);
    const auto id = decode_segment(route.params.at("episodeId"));
    store::media_store media{context.db()};
    const auto episode = id ? media.find_item(*id) : std::nullopt;
    (void)open_podcast(context, holder, episode ? media.find(episode->container_id) : std::nullopt);
    auto bytes = episode->stored_name ? context.uploads().read(*episode->stored_name) : std::nullopt;
    if (!bytes) {
        // An episode with no stored audio, or whose stored bytes cannot be read, answers 404.
        throw api_error{404, "Episode not found"};
    }
    const auto size = bytes->size();
    // Only one range is handled: unsatisfiable, one span, or no range, in which case the whole
    // file is sent.
    const auto range = video::read_range(route.request.header("Range"), size);
    if (std::holds_alternative<video::unsatisfiable>(range)) {
        auto refusal = error_response(416, "The requested range is outside the audio.");
        refusal.set_header("Content-Range", "bytes */" + std::to_string(size));
        return refusal;
    }
    api_response response;
    response.set_header("Content-Type", episode->content_type.value_or("audio/mpeg"));
    response.set_header("Accept-Ranges", "bytes");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Cache-Control", "private, no-store");
    if (const auto* span = std::get_if<video::byte_span>(&range)) {
        response.status = 206;
        response.set_header("Content-Range", "bytes " + std::to_string(span->first) + "-" + std::to_string(span->last) +
                                                 "/" + std::to_string(size));
        // first and last are inclusive; for example first 0 and last 99 give 100 bytes and "bytes
        // 0-99/5000".
        response.body = bytes->substr(span->first, span->last - span->first + 1);
    } else {
        response.body = std::move(*bytes);
    }
    return response;
}

}  // namespace

void add_podcast_feed_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/podcast-library";
    routes.add("GET", base + "/feed-token", bind(feed_token));
    routes.add("POST", base + "/feed-token/regenerate", bind(regenerate));
    // Feed and audio routes sit outside /api and carry the media key in the path in place of a
    // login.
    routes.add("GET", "/media/{key}/podcasts/{categoryId}/feed.xml", bind(feed));
    routes.add("GET", "/media/{key}/episodes/{episodeId}/audio", bind(audio));
}

}  // namespace cloverhub::api
