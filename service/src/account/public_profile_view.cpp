/*
 * Builds the JSON for a user's public profile from the user record plus several stores. Text
 * fields missing from the record's texts map become JSON null. Follower counts and the viewer's
 * follow state come from social_store, and a first page of status posts and a capped list of
 * communities are nested inside. public_profile_json sets its fixed keys first, then adds one key
 * per entry of store::social_fields. Each store is built on context.db() for the length of one
 * call.
 */
#include "account/public_profile_view.hpp"

#include "account/account_rules.hpp"
#include "account/social_store.hpp"
#include "community/community_store.hpp"
#include "common/views.hpp"
#include "posts/status_post_views.hpp"
#include "store/text_fields.hpp"

namespace cloverhub::api {

namespace {

// Looks the name up in the record's texts map; an absent key gives JSON null, so a client can tell
// an unset field apart from any stored value.
nlohmann::json text_or_null(const store::user_record& user, std::string_view name)
{
    const auto found = user.texts.find(name);
    return found == user.texts.end() ? nlohmann::json(nullptr) : nlohmann::json(found->second);
}

nlohmann::json community_text_or_null(const store::community_record& community, std::string_view name)
{
    const auto found = community.texts.find(name);
    return found == community.texts.end() ? nlohmann::json(nullptr) : nlohmann::json(found->second);
}

// Communities where the person is blocked are left out, as they are from the person's own list.
nlohmann::json communities_of(service_context& context, const store::user_record& user)
{
    auto communities = nlohmann::json::array();
    for (const auto& membership : store::community_store{context.db()}.for_member(user.id)) {
        // The size is checked before each push, so the array holds at most the limit; a limit of 0
        // gives an empty array.
        if (communities.size() == account_rules::public_profile_community_limit) break;
        const auto& community = membership.community;
        communities.push_back({{"id", community.id},
                               {"name", community.name},
                               {"slug", community.slug},
                               {"iconUrl", community_text_or_null(community, "iconUrl")},
                               {"bannerColor", community_text_or_null(community, "bannerColor")}});
    }
    return communities;
}

// The first page of status posts, as the profile's status-post list asks for the next ones.
nlohmann::json status_posts_of(service_context& context, const store::user_record& user,
                               const std::optional<identity>& viewer)
{
    store::status_post_store store{context.db()};
    auto posts = nlohmann::json::array();
    // Offset 0 with the profile limit fetches only the first page, while totalCount below counts
    // every post by the author, so it can be larger than the page.
    for (const auto& post : store.by_author(user.id, 0, account_rules::public_profile_status_posts)) {
        // A visitor with no identity is passed as an empty user id.
        posts.push_back(status_post_json(context, post, viewer ? viewer->user_id : std::string{}));
    }
    return {{"posts", std::move(posts)}, {"totalCount", store.count_by_author(user.id)}};
}

}  // namespace

nlohmann::json public_profile_json(service_context& context, const store::user_record& user,
                                   const std::optional<identity>& viewer)
{
    store::social_store social{context.db()};
    // Read once so the null test and the value below share the same lookup.
    auto display = text_or_null(user, "displayName");
    // An unset displayName falls back to first and last name joined by one space, so "Ada" and
    // "Lovelace" give "Ada Lovelace"; isFollowing short-circuits to false without a query when
    // there is no viewer.
    nlohmann::json profile{
        {"userId", user.id},
        {"username", text_or_null(user, "username")},
        {"firstName", user.first_name},
        {"lastName", user.last_name},
        {"displayName", display.is_null() ? nlohmann::json(user.first_name + " " + user.last_name) : display},
        {"bio", text_or_null(user, "bio")},
        {"location", text_or_null(user, "location")},
        {"website", text_or_null(user, "website")},
        {"profileImageUrl", text_or_null(user, "profileImageUrl")},
        {"heroImageUrl", text_or_null(user, "heroImageUrl")},
        {"profileColor", user.profile_color},
        {"isFollowing", viewer && social.is_following(viewer->user_id, user.id)},
        {"followerCount", social.follower_count(user.id)},
        {"followingCount", social.following_count(user.id)},
        {"statusPosts", status_posts_of(context, user, viewer)},
        {"communities", communities_of(context, user)},
        {"joinedAt", iso_time(user.created_at)},
    };
    // operator[] inserts or overwrites, so a social field whose json_name equals one of the fixed
    // keys above replaces that key's value.
    for (const auto& field : store::social_fields) {
        profile[std::string{field.json_name}] = text_or_null(user, field.json_name);
    }
    return profile;
}

}  // namespace cloverhub::api
