/*
 * Serves the community endpoints: creating, listing, browsing and reading communities, the home
 * page, joining, resolving a custom domain, and changing settings. Each handler resolves the
 * caller through require_identity or optional_identity. It then resolves the path's community
 * through find_community and reads or writes through a community_store opened on the context's
 * database for each step. home_payload gathers the page's lists from several stores and lets the
 * learning, events, media and commerce sections add their own members to the same object.
 * add_community_routes binds each handler to the shared context.
 */
#include "account/account_rules.hpp"
#include "commerce/billing_plan_views.hpp"
#include "commerce/home_content.hpp"
#include "commerce/subscription_store.hpp"
#include "common/api_error.hpp"
#include "common/authentication.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/validation.hpp"
#include "common/views.hpp"
#include "community/categories.hpp"
#include "community/routes.hpp"
#include "community/welcome_marks.hpp"
#include "community/welcome_page_store.hpp"
#include "events/home_content.hpp"
#include "learning/home_content.hpp"
#include "media/media_home.hpp"
#include "messaging/chat_room_store.hpp"
#include "messaging/room_access.hpp"
#include "posts/post_feed.hpp"
#include "posts/post_limits.hpp"
#include "store/text_fields.hpp"

#include <algorithm>
#include <cctype>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
using store::community_role;

// Rules of the create and settings forms.
constexpr std::size_t community_name_min_length = 3;
constexpr std::size_t community_name_max_length = 50;
// Lengths are counted in bytes of the string, so text with multi-byte letters reaches these limits
// sooner than its letter count suggests.
constexpr std::size_t community_description_min_length = 100;
constexpr std::size_t community_category_max_length = 60;
// How many of the newest members the home payload lists.
constexpr int recent_member_count = 8;

// The key is decoded first, and a key that fails to decode gets the same 404 as an unknown one.
// The same lookup serves both the {communityId} and {slug} routes.
store::community_record find_community(service_context& context, std::string_view key)
{
    const auto decoded = decode_segment(key);
    auto community = decoded ? store::community_store{context.db()}.find(*decoded) : std::nullopt;
    if (!community) {
        throw api_error{404, "Community not found."};
    }
    return std::move(*community);
}

std::string checked_name(std::string name)
{
    // Callers pass trimmed text, so "  ab  " counts as 2 bytes and is refused.
    if (name.size() < community_name_min_length) {
        throw api_error{400, "Community name must be at least 3 characters."};
    }
    if (name.size() > community_name_max_length) {
        throw api_error{400, "Community name must be under 50 characters."};
    }
    return name;
}

std::string checked_description(std::string description)
{
    // The upper bound is the shared text limit from account_rules, not a community rule of its
    // own.
    if (description.size() < community_description_min_length) {
        throw api_error{400, "Description must be at least 100 characters."};
    }
    if (description.size() > account_rules::text_max_length) {
        throw api_error{400, "The description is too long."};
    }
    return description;
}

std::string checked_category(std::string category)
{
    // Only the length is checked, so a category outside known_categories is accepted too.
    if (category.size() > community_category_max_length) {
        throw api_error{400, "The category name is too long."};
    }
    return category;
}

nlohmann::json with_role(const store::community_record& community, std::optional<community_role> role)
{
    auto out = community_json(community);
    // A caller with no role is reported as member, and the role goes out as its integer enumerator
    // value.
    out["userRole"] = static_cast<int>(role.value_or(community_role::member));
    return out;
}

api_response create_community(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const json_input body{route.request};
    // Each field is trimmed before its check, so stored values carry no surrounding spaces;
    // required_string has already refused blank ones.
    store::new_community community{checked_name(trim(body.required_string("name"))),
                                   checked_description(trim(body.required_string("description"))),
                                   checked_category(trim(body.required_string("category"))), caller.user_id};
    // The reply marks the creator as owner directly, without reading the role back.
    const auto created = store::community_store{context.db()}.create(community, context.now_ms());
    return json_response(200, {{"success", true},
                               {"message", "Your community has been created!"},
                               {"community", with_role(created, community_role::owner)}});
}

api_response my_communities(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    auto list = nlohmann::json::array();
    for (const auto& membership : store::community_store{context.db()}.for_member(caller.user_id)) {
        // Each community carries the caller's own role from the membership row.
        list.push_back(with_role(membership.community, membership.role));
    }
    return json_response(200, {{"success", true}, {"communities", list}});
}

api_response browse(service_context& context, const route_context& route)
{
    // An empty parameter, as in "?category=", lists every community, like an absent one.
    const auto category = query_parameter(route.request, "category");
    auto list = nlohmann::json::array();
    const bool filtered = category && !category->empty();
    for (const auto& community : store::community_store{context.db()}.all(
             filtered ? std::optional<std::string_view>{*category} : std::nullopt)) {
        list.push_back(community_json(community));
    }
    auto categories = nlohmann::json::array();
    // The category counts come from a separate call and are not narrowed by the category filter.
    for (const auto& entry : category_list(store::community_store{context.db()}.categories())) {
        categories.push_back({{"name", entry.name}, {"communityCount", entry.community_count}});
    }
    return json_response(200, {{"success", true}, {"communities", list}, {"categories", categories}});
}

api_response get_community(service_context& context, const route_context& route)
{
    // Visitors may read a community; userRole is added only for a signed-in caller, as member when
    // they hold no role.
    const auto caller = optional_identity(context, route.request);
    const auto community = find_community(context, route.params.at("communityId"));
    auto out = community_json(community);
    if (caller) {
        out["userRole"] = static_cast<int>(store::community_store{context.db()}
                                               .role_of(community.id, caller->user_id)
                                               .value_or(community_role::member));
    }
    return json_response(200, {{"success", true}, {"community", out}});
}

// The getting-started page a viewer sees: the one of their plan, else the one for everybody.
void add_welcome_page(nlohmann::json& home, service_context& context, const store::community_record& community,
                      const std::optional<identity>& caller)
{
    // A visitor, or a caller without a current subscription, gets the page meant for everybody,
    // with no plan id.
    std::optional<std::string> plan_id;
    if (caller) {
        if (const auto held = store::subscription_store{context.db()}.current(community.id, caller->user_id)) {
            plan_id = held->plan_id;
        }
    }
    const auto page = store::welcome_page_store{context.db()}.shown_to(community.id, plan_id);
    home["hasWelcomePages"] = page.has_value();
    // The key is set to null first, so it is present even when no page is shown.
    home["welcomePage"] = nullptr;
    if (page) {
        home["welcomePage"] = {
            {"content", page->content},
            {"muxPlaybackId", page->playback_id ? nlohmann::json(*page->playback_id) : nlohmann::json(nullptr)}};
    }
}

// The home payload carries every list the page reads; content kinds that the
// service does not hold yet are answered as empty lists with zero counts.
nlohmann::json home_payload(service_context& context, const store::community_record& community,
                            const std::optional<identity>& caller)
{
    auto home = community_json(community);
    // Visitors get no role, which makes isMember false and userRole member.
    const auto role =
        caller ? store::community_store{context.db()}.role_of(community.id, caller->user_id) : std::nullopt;
    home["isMember"] = role.has_value();
    home["userRole"] = static_cast<int>(role.value_or(community_role::member));
    add_welcome_page(home, context, community, caller);
    // The role test comes first and is only set for a signed-in caller, so caller is never
    // dereferenced for a visitor, who always gets false.
    home["hasSeenWelcomePage"] = role && store::welcome_seen(context.db(), community.id, caller->user_id);
    // These keys start as empty lists. chatRooms is filled further down; stockPickLists stays
    // empty.
    for (const auto* list : {"chatRooms", "stockPickLists"}) {
        home[list] = nlohmann::json::array();
    }
    home["plans"] = billing_plans_json(context.db(), community.id, true);
    // The first page of the feed, feed_page_size posts, is built for the caller's id and role;
    // visitors pass neither.
    home["posts"] = community_feed(context, community, {caller ? std::optional{caller->user_id} : std::nullopt, role},
                                   1, posts::limits::feed_page_size)
                        .posts;
    // Replaces the 0 that community_json wrote with the live count.
    home["postCount"] = live_post_count(context, community);
    for (const auto* count : {"stockPickListCount"}) {
        home[count] = 0;
    }
    auto members = nlohmann::json::array();
    for (const auto& member : store::community_store{context.db()}.recent_members(community.id, recent_member_count)) {
        // A member without a username or profile image gets null for that key.
        members.push_back({
            {"id", member.user_id},
            {"username", member.username ? nlohmann::json(*member.username) : nlohmann::json(nullptr)},
            {"firstName", member.first_name},
            {"lastName", member.last_name},
            {"profileImageUrl",
             member.profile_image_url ? nlohmann::json(*member.profile_image_url) : nlohmann::json(nullptr)},
            {"profileColor", member.profile_color},
        });
    }
    home["recentMembers"] = members;
    auto rooms = nlohmann::json::array();
    for (const auto& room : store::chat_room_store{context.db()}.rooms(community.id)) {
        // Inactive rooms are left out. An active room the viewer's role cannot read is still
        // listed, marked as locked.
        if (!room.is_active) continue;
        rooms.push_back(
            {{"id", room.id},
             {"name", room.name},
             {"description", room.description ? nlohmann::json(*room.description) : nlohmann::json(nullptr)},
             {"isFree", room.is_free},
             {"isLocked", !room_permission_for(room, role).can_read}});
    }
    home["chatRooms"] = rooms;
    // Each section adds its own members to the same object after the lists above; commerce
    // receives the caller but no role.
    learning::add_home_content(home, context, community, role, caller);
    events::add_home_content(home, context, community, role, caller);
    media::add_home_content(home, context, community, role, caller);
    commerce::add_home_content(home, context, community, caller);
    return home;
}

api_response community_home(service_context& context, const route_context& route)
{
    // This route requires sign-in and answers 401 otherwise, unlike the slug route below.
    const auto caller = require_identity(context, route.request);
    const auto community = find_community(context, route.params.at("communityId"));
    return json_response(200, {{"success", true}, {"community", home_payload(context, community, caller)}});
}

// Visitors read this too, so a missing or stale token means a visitor, not a refusal.
api_response community_home_by_slug(service_context& context, const route_context& route)
{
    const auto caller = optional_identity(context, route.request);
    const auto community = find_community(context, route.params.at("slug"));
    return json_response(200, {{"success", true}, {"community", home_payload(context, community, caller)}});
}

api_response join(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto community = find_community(context, route.params.at("communityId"));
    auto referral = query_parameter(route.request, "ref_code");
    // A blank ref_code counts as absent, so "?ref_code=" joins with no referral.
    if (referral && trim(*referral).empty()) {
        referral.reset();
    }
    // A second join answers 200 with its own message; only a blocked caller gets an error, a 403.
    switch (store::community_store{context.db()}.join(community.id, caller.user_id, referral, context.now_ms())) {
        case store::join_result::joined: break;
        case store::join_result::already_member:
            return json_response(200, {{"success", true}, {"message", "You are already a member of this community."}});
        case store::join_result::blocked: throw api_error{403, "You have been blocked from this community."};
    }
    return json_response(200, {{"success", true}, {"message", "Welcome to " + community.name + "!"}});
}

api_response resolve_domain(service_context& context, const route_context& route)
{
    // Domains are looked up in lower case, and a missing or empty parameter answers 404 without a
    // lookup.
    auto domain = query_parameter(route.request, "domain").value_or("");
    std::ranges::transform(domain, domain.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto community = domain.empty() ? std::nullopt : store::community_store{context.db()}.find_by_domain(domain);
    if (!community) {
        throw api_error{404, "No community uses this domain."};
    }
    // The default theme comes from the community's text map and is null when it was never set.
    const auto theme = community->texts.find("defaultTheme");
    return json_response(200, {{"success", true},
                               {"slug", community->slug},
                               {"communityId", community->id},
                               {"defaultTheme", theme == community->texts.end() ? nlohmann::json(nullptr)
                                                                                : nlohmann::json(theme->second)}});
}

// PUT is partial, as for profiles: a member left out stays as it is and an
// empty string or null clears an optional text; name, description and
// category cannot be cleared.
api_response update_settings(service_context& context, const route_context& route)
{
    const auto caller = require_identity(context, route.request);
    const auto community = find_community(context, route.params.at("communityId"));
    // Administrators and any role ordered above them may change settings.
    const auto role = store::community_store{context.db()}.role_of(community.id, caller.user_id);
    if (!role || *role < community_role::admin) {
        throw api_error{403, "Only the community's administrators can change its settings."};
    }
    const json_input body{route.request};
    store::community_update update;
    // For fields that cannot be cleared, absent leaves them unchanged, null or blank is a 400, and
    // a value is trimmed and then checked; for example "name": "  " answers that 'name' is
    // required.
    const auto required = [&](std::string_view name, auto check) -> std::optional<std::string> {
        const auto change = body.text(name);
        if (!change) {
            return std::nullopt;
        }
        if (!*change) {
            throw api_error{400, "The field '" + std::string{name} + "' is required."};
        }
        return check(std::move(**change));
    };
    update.name = required("name", checked_name);
    update.description = required("description", checked_description);
    update.category = required("category", checked_category);
    // Booleans change only when sent, since optional_bool gives nothing for both absent and null.
    update.comments_enabled = body.optional_bool("commentsEnabled");
    update.support_inbox_enabled = body.optional_bool("supportInboxEnabled");

    const auto take_text = [&](std::string_view name) {
        if (auto change = body.text(name)) {
            // Only a set value is length-checked; a clear carries no text to measure.
            if (*change && (*change)->size() > account_rules::text_max_length) {
                throw api_error{400, "The field '" + std::string{name} + "' is too long."};
            }
            // Each text that is sent, whether set or cleared, gets an entry in update.texts; a
            // field left out adds no entry.
            update.texts.emplace(std::string{name}, std::move(*change));
        }
    };
    // These fields are optional texts, so each can be set or cleared, apart from the theme and
    // domain checks below.
    for (const auto* name : {"bannerColor", "customDomain", "defaultTheme", "supportInboxLabel"}) {
        take_text(name);
    }
    for (const auto& field : store::social_fields) {
        take_text(field.json_name);
    }
    // Only a set theme is checked, so clearing it is allowed.
    if (auto theme = update.texts.find("defaultTheme");
        theme != update.texts.end() && theme->second && *theme->second != "light" && *theme->second != "dark") {
        throw api_error{400, "The default theme must be \"light\" or \"dark\"."};
    }
    if (auto domain = update.texts.find("customDomain"); domain != update.texts.end() && domain->second) {
        auto& value = *domain->second;
        // The domain is lower-cased in place inside update.texts, so the stored value, the taken
        // check and the comparison below all use that form.
        std::ranges::transform(value, value.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (value.find_first_of("/:?# ") != std::string::npos || value.find('.') == std::string::npos) {
            throw api_error{400, "The custom domain must be a host name such as community.example.com."};
        }
        // The check receives this community's id along with the domain; a taken domain answers 409
        // before anything is written.
        if (store::community_store{context.db()}.domain_taken(value, community.id)) {
            throw api_error{409, "Another community already uses this domain."};
        }
        // The lower-cased new value is compared with the stored value as it is.
        if (community.texts.contains("customDomain") && community.texts.at("customDomain") == value) {
            // Re-sending the same domain must not reset its verification.
            update.texts.erase(domain);
        }
    }
    // The update is written first, and the record is read back afterwards, so the reply shows what
    // was stored.
    store::community_store{context.db()}.update(community.id, update);
    const auto updated = store::community_store{context.db()}.find(community.id);
    return json_response(200,
                         {{"success", true}, {"message", "Settings saved."}, {"community", with_role(*updated, role)}});
}

}  // namespace

void add_community_routes(router& routes, const context_ptr& context)
{
    // Every handler shares the one context pointer held by bind.
    const auto bind = context_binder(context);
    routes.add("POST", "/api/community", bind(create_community));
    routes.add("GET", "/api/community/mine", bind(my_communities));
    routes.add("GET", "/api/community/browse", bind(browse));
    routes.add("GET", "/api/community/resolve-domain", bind(resolve_domain));
    // The literal paths mine, browse, resolve-domain and slug/... also fit the {communityId}
    // pattern, and they are registered before it.
    routes.add("GET", "/api/community/slug/{slug}/home", bind(community_home_by_slug));
    routes.add("GET", "/api/community/{communityId}", bind(get_community));
    routes.add("GET", "/api/community/{communityId}/home", bind(community_home));
    routes.add("POST", "/api/community/{communityId}/join", bind(join));
    routes.add("PUT", "/api/community/{communityId}/settings", bind(update_settings));
}

}  // namespace cloverhub::api
