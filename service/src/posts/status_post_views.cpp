/*
 * Renders status posts and their comments as JSON for clients. Both views share author_object,
 * which fills in the writer's public profile fields. A post view queries the reaction and comment
 * stores on each call, so it always reflects the current counts and the viewer's own reaction.
 */
#include "posts/status_post_views.hpp"

#include "common/views.hpp"
#include "posts/post_views.hpp"
#include "posts/reaction_kinds.hpp"

namespace cloverhub::api {

namespace {

using store::engagement_subject;

nlohmann::json author_object(service_context& context, std::string_view user_id)
{
    const auto author = writer_of(context, user_id);
    // A writer without a username gets an empty string, and a missing profile image becomes null.
    return {{"userId", author.id},
            {"username", author.username.value_or("")},
            {"displayName", author.name},
            {"profileImageUrl", text_or_null(author.profile_image_url)},
            {"profileColor", author.profile_color}};
}

}  // namespace

nlohmann::json status_post_json(service_context& context, const store::status_post_record& post,
                                std::string_view viewer_id)
{
    store::reaction_store reactions{context.db()};
    // Counts are read once and used for both the per-kind reaction list and the likeCount total,
    // which therefore always agree.
    const auto counts = reactions.counts(engagement_subject::status_post, post.id);
    return {
        {"id", post.id},
        {"author", author_object(context, post.author_id)},
        {"content", post.content},
        {"images", post.image_urls},
        {"reactions", reaction_list_json(counts)},
        {"myReaction", my_reaction_json(reactions.reaction_of(engagement_subject::status_post, post.id, viewer_id))},
        {"likeCount", reaction_total(counts)},
        {"commentCount", store::comment_store{context.db()}.count(engagement_subject::status_post, post.id)},
        {"createdAt", iso_time(post.created_at)},
    };
}

nlohmann::json status_comment_json(service_context& context, const store::comment_record& comment)
{
    // A comment view carries no reactions or counts, only the author, the text and the time.
    return {{"id", comment.id},
            {"author", author_object(context, comment.author_id)},
            {"content", comment.content},
            {"createdAt", iso_time(comment.created_at)}};
}

}  // namespace cloverhub::api
