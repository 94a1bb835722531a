/*
 * Builds the JSON forms of posts and comments: a feed summary for one viewer, a member's full view
 * with its comments, the editor's stored form, and a single comment. Each form looks up authors
 * with writer_of and adds reactions and the comment count with add_engagement, which queries the
 * reaction and comment stores on every call. Only the summary asks post_permission_for whether the
 * post is locked. Optional times and texts become JSON null rather than being omitted.
 */
#include "posts/post_views.hpp"

#include "account/user_store.hpp"
#include "commerce/billing_plan_views.hpp"
#include "common/views.hpp"
#include "messaging/channel_messages.hpp"
#include "posts/post_limits.hpp"
#include "posts/reaction_kinds.hpp"
#include "posts/rich_text_preview.hpp"
#include "video/video_store.hpp"

namespace cloverhub::api {

namespace {

using store::engagement_subject;

// A name missing from the map gives nullopt, which callers turn into null or a fallback.
std::optional<std::string> text_of(const store::text_values& texts, std::string_view name)
{
    const auto found = texts.find(name);
    return found == texts.end() ? std::nullopt : std::optional{found->second};
}

nlohmann::json time_or_null(const std::optional<std::int64_t>& ms)
{
    return ms ? nlohmann::json(iso_time(*ms)) : nlohmann::json(nullptr);
}

// The playback id only of a ready video: a playback address needs no sign-in.
nlohmann::json playback_of(const store::post_record& post)
{
    // A playback id that is stored while the video is still processing is withheld, because only
    // video_state::ready passes.
    const bool ready = post.video_status == static_cast<std::int64_t>(store::video_state::ready);
    return ready ? text_or_null(post.mux_playback_id) : nlohmann::json(nullptr);
}

// Reactions, the viewer's own and the comment count, which every form of a post carries.
void add_engagement(service_context& context, nlohmann::json& out, const store::post_record& post,
                    const std::optional<std::string>& viewer_id)
{
    // likeCount is the sum over all kinds. With no viewer_id, the viewer's reaction is not looked
    // up and myReaction is null.
    store::reaction_store reactions{context.db()};
    const auto counts = reactions.counts(engagement_subject::post, post.id);
    out["reactions"] = reaction_list_json(counts);
    out["likeCount"] = reaction_total(counts);
    out["myReaction"] = my_reaction_json(
        viewer_id ? reactions.reaction_of(engagement_subject::post, post.id, *viewer_id) : std::nullopt);
    out["commentCount"] = store::comment_store{context.db()}.count(engagement_subject::post, post.id);
}

}  // namespace

// An id with no account still gets a writer: the id as given, "Unknown" and a fixed colour. That
// way a deleted author never breaks a view.
writer writer_of(service_context& context, std::string_view user_id)
{
    const auto user = store::user_store{context.db()}.find_by_id(user_id);
    if (!user) return {std::string{user_id}, "Unknown", std::nullopt, std::nullopt, "#5865f2"};
    // Without a displayName text, the name is first and last name joined by one space.
    auto name = text_of(user->texts, "displayName").value_or(user->first_name + " " + user->last_name);
    return {user->id, std::move(name), text_of(user->texts, "username"), text_of(user->texts, "profileImageUrl"),
            user->profile_color};
}

nlohmann::json text_or_null(const std::optional<std::string>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

bool comments_open(const store::post_record& post, const store::community_record& community)
{
    // Either flag being off closes comments. A community that turns comments off overrides every
    // post.
    return post.fields.comments_enabled && community.comments_enabled;
}

nlohmann::json post_summary_json(service_context& context, const store::post_record& post,
                                 const store::community_record& community, const post_viewer& viewer)
{
    // When the post is locked, both excerpt and contentPreview become the teaser of the excerpt.
    // The content itself is never shown, and muxPlaybackId is null.
    const auto permission = post_permission_for(context, post, viewer);
    const auto& fields = post.fields;
    const auto teaser = shortened(fields.excerpt, posts::limits::teaser_characters);
    nlohmann::json out{
        {"id", post.id},
        {"communityId", post.community_id},
        {"slug", post.slug},
        {"title", fields.title},
        {"excerpt", permission.locked ? teaser : fields.excerpt},
        {"contentPreview",
         permission.locked ? teaser : rich_text_preview(fields.content, posts::limits::preview_characters)},
        {"heroImageUrl", text_or_null(fields.hero_image_url)},
        {"videoStatus", post.video_status},
        {"muxPlaybackId", permission.locked ? nlohmann::json(nullptr) : playback_of(post)},
        {"isFree", fields.is_free},
        {"isLocked", permission.locked},
        {"publishedAt", time_or_null(fields.published_at)},
        {"authorName", writer_of(context, post.author_id).name},
        {"commentsEnabled", comments_open(post, community)},
        {"communityName", community.name},
        {"communityIconUrl", text_or_null(text_of(community.texts, "iconUrl"))},
        {"communityBannerColor", text_or_null(text_of(community.texts, "bannerColor"))},
    };
    // A viewer with no role gets myReaction null, even when a user id is known.
    add_engagement(context, out, post, viewer.role ? viewer.user_id : std::nullopt);
    return out;
}

// This form checks no lock. It always sends the full content, the playback id and isMember true,
// so callers must decide access first.
nlohmann::json post_view_json(service_context& context, const store::post_record& post, const post_member& member)
{
    const auto author = writer_of(context, post.author_id);
    const auto& community = member.community;
    nlohmann::json out{
        {"id", post.id},
        {"communityId", post.community_id},
        {"communityName", community.name},
        {"communityIconUrl", text_or_null(text_of(community.texts, "iconUrl"))},
        {"communityBannerColor", text_or_null(text_of(community.texts, "bannerColor"))},
        {"slug", post.slug},
        {"title", post.fields.title},
        {"excerpt", post.fields.excerpt},
        {"content", post.fields.content},
        {"heroImageUrl", text_or_null(post.fields.hero_image_url)},
        {"videoStatus", post.video_status},
        {"muxPlaybackId", playback_of(post)},
        {"authorId", author.id},
        {"authorUsername", author.username.value_or("")},
        {"authorName", author.name},
        {"authorProfileImageUrl", text_or_null(author.profile_image_url)},
        {"authorProfileColor", author.profile_color},
        {"publishedAt", time_or_null(post.fields.published_at)},
        {"viewCount", post.view_count},
        {"commentsEnabled", comments_open(post, community)},
        {"isMember", true},
        {"userRole", static_cast<int>(member.role)},
    };
    add_engagement(context, out, post, member.caller.user_id);
    auto comments = nlohmann::json::array();
    // Comments appear in the order comment_store::list returns them for empty options.
    for (const auto& comment : store::comment_store{context.db()}.list(engagement_subject::post, post.id, {})) {
        comments.push_back(post_comment_json(context, comment));
    }
    out["comments"] = std::move(comments);
    return out;
}

nlohmann::json stored_post_json(service_context& context, const store::post_record& post, bool with_content)
{
    const auto& fields = post.fields;
    nlohmann::json out{
        {"id", post.id},
        {"communityId", post.community_id},
        {"slug", post.slug},
        {"title", fields.title},
        {"excerpt", fields.excerpt},
        {"heroImageUrl", text_or_null(fields.hero_image_url)},
        {"heroVideoUrl", text_or_null(fields.hero_video_url)},
        {"isFree", fields.is_free},
        {"planIds", fields.plan_ids},
        {"oneTimePurchasePrice",
         fields.price_cents ? nlohmann::json(dollars(*fields.price_cents)) : nlohmann::json(nullptr)},
        {"status", static_cast<std::int64_t>(fields.status)},
        {"publishedAt", time_or_null(fields.published_at)},
        {"commentsEnabled", fields.comments_enabled},
        {"videoStatus", post.video_status},
        {"muxPlaybackId", playback_of(post)},
        // The video host keeps neither a length nor a still of its videos.
        {"videoDuration", nullptr},
        {"videoThumbnailUrl", nullptr},
        {"viewCount", post.view_count},
        {"authorId", post.author_id},
        {"authorName", writer_of(context, post.author_id).name},
        {"createdAt", iso_time(post.created_at)},
        {"updatedAt", iso_time(post.updated_at)},
    };
    if (with_content) out["content"] = fields.content;
    // The editor form has no single viewer, so the engagement lookup runs without one and the
    // viewer field is then removed.
    add_engagement(context, out, post, std::nullopt);
    out.erase("myReaction");
    return out;
}

nlohmann::json post_comment_json(service_context& context, const store::comment_record& comment)
{
    // A missing username becomes an empty string here rather than null.
    const auto author = writer_of(context, comment.author_id);
    return {
        {"id", comment.id},
        {"authorId", author.id},
        {"authorUsername", author.username.value_or("")},
        {"authorName", author.name},
        {"authorProfileImageUrl", text_or_null(author.profile_image_url)},
        {"authorProfileColor", author.profile_color},
        {"content", comment.content},
        {"createdAt", iso_time(comment.created_at)},
    };
}

}  // namespace cloverhub::api
