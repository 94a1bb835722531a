/*
 * Lets a community's administrators read and replace its link page, and lets anyone read an
 * enabled page by the path's slug. Requests are checked field by field: trimmed text within
 * character limits, at most fifty links, and only http or https addresses. The checked fields are
 * built into a store::link_page, which link_page_store saves whole. `link_page_json` renders the
 * same shape for both the administrator read and the public read.
 */
#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "common/request_info.hpp"
#include "common/text_checks.hpp"
#include "community/community_access.hpp"
#include "community/link_page_store.hpp"
#include "community/routes.hpp"
#include "messaging/message_views.hpp"

#include <algorithm>

namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;

// Bounds of one link page: enough for any creator's list, small enough to read in one glance.
constexpr std::size_t max_links = 50;
// Titles and texts are limited in characters as counted by character_count, but addresses are
// limited in bytes.
constexpr std::size_t max_link_title_characters = 100;
constexpr std::size_t max_link_text_characters = 100;
constexpr std::size_t max_colour_characters = 200;
constexpr std::size_t max_address_bytes = 2048;

// Absent optional fields, and a community with no "iconUrl" text, come out as JSON null rather
// than being left out.
nlohmann::json link_page_json(const store::community_record& community, const store::link_page& page)
{
    auto links = nlohmann::json::array();
    for (const auto& link : page.links) {
        links.push_back({{"title", link.title}, {"url", link.url}, {"sortOrder", link.sort_order}});
    }
    const auto optional = [](const std::optional<std::string>& text) {
        return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
    };
    const auto icon = community.texts.find("iconUrl");
    return {{"communityId", community.id},
            {"communityName", community.name},
            {"slug", community.slug},
            {"iconUrl", icon == community.texts.end() ? nlohmann::json(nullptr) : nlohmann::json(icon->second)},
            {"backgroundColor", optional(page.background_color)},
            {"isEnabled", page.is_enabled},
            {"communityLinkText", optional(page.community_link_text)},
            {"links", std::move(links)}};
}

// Trims first, so a missing field, an empty one and one of only spaces all give nothing, which
// clears that field on save. Only text over `max` characters is an error, and it is reported with
// the field's name.
std::optional<std::string> bounded_text(const json_input& body, std::string_view name, std::size_t max)
{
    auto value = body.optional_string(name);
    if (value) *value = trim(*value);
    if (!value || value->empty()) return std::nullopt;
    if (character_count(*value) > max) {
        throw api_error{
            400, "The field '" + std::string{name} + "' is too long: at most " + std::to_string(max) + " characters."};
    }
    return value;
}

// Visitors open these links, so only web addresses are kept.
std::string checked_address(const nlohmann::json& value)
{
    const auto url = value.is_string() ? trim(value.get<std::string>()) : std::string{};
    std::string scheme = url.substr(0, url.find(':'));
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = (scheme == "http" || scheme == "https") && url.find("://") == scheme.size();
    if (!web || url.size() > max_address_bytes || has_control_characters(url) || url.find(' ') != std::string::npos) {
        throw api_error{400, "Each link's 'url' must be an http or https address."};
    }
    return url;
}

std::vector<store::page_link> read_links(const json_input& body)
{
    std::vector<store::page_link> links;
    const auto& object = body.object();
    const auto found = object.find("links");
    // A missing or null list saves a page with no links, because a save replaces the old page
    // whole.
    if (found == object.end() || found->is_null()) return links;
    const auto* list = &*found;
    if (!list->is_array() || list->size() > max_links) {
        throw api_error{400, "The field 'links' must be a list of at most " + std::to_string(max_links) + " links."};
    }
    for (const auto& entry : *list) {
        if (!entry.is_object()) {
            throw api_error{400, "Each link must have a 'title' and a 'url'."};
        }
        const auto title = entry.contains("title") && entry["title"].is_string()
                               ? trim(entry["title"].get<std::string>())
                               : std::string{};
        if (title.empty() || character_count(title) > max_link_title_characters) {
            throw api_error{400, "Each link needs a title of at most " + std::to_string(max_link_title_characters) +
                                     " characters."};
        }
        // A link without an integer sortOrder takes its position in the request. With sortOrder 2,
        // none and 0, the three links get 2, 1 and 0, and the stable sort puts them third, second,
        // first. Links sharing a value keep their request order.
        const auto order = entry.contains("sortOrder") && entry["sortOrder"].is_number_integer()
                               ? entry["sortOrder"].get<std::int64_t>()
                               : static_cast<std::int64_t>(links.size());
        links.push_back({title, checked_address(entry.contains("url") ? entry["url"] : nlohmann::json{}), order});
    }
    std::ranges::stable_sort(links, {}, &store::page_link::sort_order);
    return links;
}

api_response get_link_page(service_context& context, const route_context& route)
{
    const auto admin = require_community_role(context, route, store::community_role::admin,
                                              "Only the community's administrators can edit its link page.");
    // A community that never saved a page gets the default one: disabled, with no colour, no text
    // and no links.
    const auto page = store::link_page_store{context.db()}.find(admin.community.id).value_or(store::link_page{});
    return json_response(200, {{"success", true}, {"linkTree", link_page_json(admin.community, page)}});
}

// A save replaces the page whole, and nothing is written unless every part of it is valid.
api_response update_link_page(service_context& context, const route_context& route)
{
    const auto admin = require_community_role(context, route, store::community_role::admin,
                                              "Only the community's administrators can edit its link page.");
    const json_input body{route.request};
    // A braced initialiser evaluates its parts left to right, so errors surface from
    // backgroundColor, then communityLinkText, then links, and nothing reaches save until all
    // pass. A body without isEnabled disables the page.
    store::link_page page{bounded_text(body, "backgroundColor", max_colour_characters),
                          body.optional_bool("isEnabled").value_or(false),
                          bounded_text(body, "communityLinkText", max_link_text_characters), read_links(body)};
    store::link_page_store{context.db()}.save(admin.community.id, page, context.now_ms());
    return json_response(200, {{"success", true}, {"message", "Link page saved."}});
}

// Anyone may read an enabled page; a disabled one looks the same as none.
api_response public_link_page(service_context& context, const route_context& route)
{
    const auto key = decode_segment(route.params.at("slug"));
    const auto community = key ? store::community_store{context.db()}.find(*key) : std::nullopt;
    const auto page = community ? store::link_page_store{context.db()}.find(community->id) : std::nullopt;
    // A slug that does not decode, an unknown community, no saved page and a disabled page all
    // give the same 404.
    if (!page || !page->is_enabled) {
        throw api_error{404, "Link page not found."};
    }
    return json_response(200, {{"success", true}, {"linkTree", link_page_json(*community, *page)}});
}

}  // namespace

void add_link_page_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    routes.add("GET", "/api/community/{communityId}/linktree", bind(get_link_page));
    routes.add("PUT", "/api/community/{communityId}/linktree", bind(update_link_page));
    routes.add("GET", "/api/linktree/{slug}", bind(public_link_page));
}

}  // namespace cloverhub::api
