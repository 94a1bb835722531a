#pragma once

#include "community/community_store.hpp"
#include "posts/engagement_store.hpp"
#include "posts/post_access.hpp"
#include "posts/post_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// The JSON forms of community posts and their comments.
namespace cloverhub::api {

/// How a person is shown beside what they wrote.
struct writer {
    std::string id;
    /// The display name when set, else first and last name; "Unknown" for a deleted account.
    std::string name;
    std::optional<std::string> username;
    std::optional<std::string> profile_image_url;
    std::string profile_color;
};

/// Looks up the person shown as the writer of a post or comment.
[[nodiscard]] writer writer_of(service_context& context, std::string_view user_id);

/// An optional text as JSON: the text, or null.
[[nodiscard]] nlohmann::json text_or_null(const std::optional<std::string>& value);

/// The post summary of feed lists for one viewer. A locked post shows only a short teaser of
/// its excerpt and no playable video.
[[nodiscard]] nlohmann::json post_summary_json(service_context& context, const store::post_record& post,
                                               const store::community_record& community, const post_viewer& viewer);

/// The member's view of a post, with all its comments, newest first. The viewer must be allowed
/// to open it.
[[nodiscard]] nlohmann::json post_view_json(service_context& context, const store::post_record& post,
                                            const post_member& member);

/// The post as the editor reads it; the administrators' list leaves the content out.
[[nodiscard]] nlohmann::json stored_post_json(service_context& context, const store::post_record& post,
                                              bool with_content);

/// A `Comment` on a community post.
[[nodiscard]] nlohmann::json post_comment_json(service_context& context, const store::comment_record& comment);

/// Whether members may comment: the post allows it and so does its community.
[[nodiscard]] bool comments_open(const store::post_record& post, const store::community_record& community);

}  // namespace cloverhub::api
