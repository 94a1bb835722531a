/*
 * Turns a request body into the stored fields of a media container or item, throwing a 400
 * api_error on bad lengths, ranges or values. On create, fields start from defaults. On update,
 * the current values are copied and only fields present in the body change, with null or blank
 * clearing optional ones. Kind-specific settings live in a JSON object: video categories keep
 * on/off switches, and podcast categories keep feed texts and an explicit flag.
 */
#include "media/media_input.hpp"

#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "media/media_limits.hpp"
#include "messaging/message_views.hpp"

#include <array>
#include <algorithm>

namespace cloverhub::api {

namespace {

namespace limits = media::limits;

// Switches of a video category; a category made without one has it on.
constexpr std::array<std::string_view, 5> video_switches{"commentsEnabled", "likesEnabled", "viewCountEnabled",
                                                         "bookmarksEnabled", "shareEnabled"};
// Texts of a podcast category, as its feed carries them.
constexpr std::array<std::string_view, 3> podcast_texts{"author", "language", "itunesCategory"};

void check_length(const std::string& text, std::size_t max_characters, std::string_view field)
{
    // Length is measured with character_count, and the error message reports the allowed number of
    // characters.
    if (character_count(text) > max_characters) {
        throw api_error{400, "The field '" + std::string{field} + "' is too long: at most " +
                                 std::to_string(max_characters) + " characters."};
    }
}

// Applies an optional text: absent keeps it, blank or null clears it.
void apply_text(const json_input& body, std::string_view field, std::size_t max_characters,
                std::optional<std::string>& target)
{
    if (auto change = body.text(field)) {
        // A cleared value skips the length check and still replaces the target, which empties it.
        if (*change) check_length(**change, max_characters, field);
        target = std::move(*change);
    }
}

void read_settings(const json_input& body, store::media_kind kind, nlohmann::json& settings)
{
    if (kind == store::media_kind::video) {
        for (const auto field : video_switches) {
            const std::string key{field};
            // A switch in the body wins. Otherwise a stored value is kept and only a missing one
            // becomes true, so an update leaves the switches it does not name unchanged.
            if (const auto value = body.optional_bool(field)) {
                settings[key] = *value;
            } else if (!settings.contains(key)) {
                settings[key] = true;
            }
        }
    } else if (kind == store::media_kind::podcast) {
        for (const auto field : podcast_texts) {
            std::optional<std::string> text;
            // The stored text is loaded into an optional so apply_text can keep, replace or clear
            // it; the result is then written back or erased.
            if (settings.contains(std::string{field})) text = settings[std::string{field}].get<std::string>();
            apply_text(body, field, limits::max_label_characters, text);
            if (text) {
                settings[std::string{field}] = *text;
            } else {
                settings.erase(std::string{field});
            }
        }
        // isExplicit follows the same rule as the video switches but defaults to false.
        if (const auto value = body.optional_bool("isExplicit")) {
            settings["isExplicit"] = *value;
        } else if (!settings.contains("isExplicit")) {
            settings["isExplicit"] = false;
        }
    }
}

std::optional<std::int64_t> optional_number(const json_input& body, std::string_view field,
                                            std::optional<std::int64_t> current)
{
    const auto& object = body.object();
    const auto value = object.find(field);
    if (value == object.end()) return current;
    // Absent keeps the current number and null clears it. Anything else must be an integer from 0
    // to max_episode_number, so 3 is accepted, while -1, 2.5 or a string give a 400.
    if (value->is_null()) return std::nullopt;
    if (!value->is_number_integer() || value->get<long long>() < 0 ||
        value->get<long long>() > limits::max_episode_number) {
        throw api_error{400, "The field '" + std::string{field} + "' must be a whole number from 0 to " +
                                 std::to_string(limits::max_episode_number) + "."};
    }
    return value->get<std::int64_t>();
}

}  // namespace

store::media_container_fields read_container(service_context& context, const json_input& body,
                                             std::string_view community_id, store::media_kind kind,
                                             const std::optional<store::media_container>& current)
{
    auto fields = current ? current->fields : store::media_container_fields{};
    // The name is required on create, and on update it is checked only when the body carries it. A
    // null or blank name fails either way.
    if (!current || body.has("name")) {
        auto name = body.text("name");
        if (!name || !*name) {
            throw api_error{400, "Name is required"};
        }
        check_length(**name, limits::max_name_characters, "name");
        fields.name = std::move(**name);
    }
    apply_text(body, "description", limits::max_description_characters, fields.description);
    // The access fields go through read_access_fields in a temporary and are copied back; the last
    // argument tells it whether this is a create.
    access_fields access{fields.is_free, fields.plan_ids, fields.price_cents};
    read_access_fields(context, body, access, community_id, !current);
    fields.is_free = access.is_free;
    fields.plan_ids = std::move(access.plan_ids);
    fields.price_cents = access.price_cents;
    read_settings(body, kind, fields.settings);
    return fields;
}

void read_title_and_description(const json_input& body, store::media_item& item, title_rule rule)
{
    // A nonblank title is checked and stored. A blank or null title is cleared under the optional
    // rule and rejected under any other. Under a rule other than required, a body without a title
    // keeps the current one.
    if (rule == title_rule::required || body.has("title")) {
        auto title = body.text("title");
        if (title && *title) {
            check_length(**title, limits::max_name_characters, "title");
            item.title = std::move(**title);
        } else if (rule == title_rule::optional) {
            item.title.clear();
        } else {
            throw api_error{400, "Title is required"};
        }
    }
    apply_text(body, "description", limits::max_description_characters, item.description);
}

void read_episode_details(const json_input& body, store::media_item& item)
{
    if (auto published = body.text("publishedAt")) {
        if (!*published) {
            item.published_at.reset();
        } else if (const auto time = parse_iso_time(**published)) {
            item.published_at = time;
        } else {
            throw api_error{400, "The field 'publishedAt' must be an ISO 8601 time stamp."};
        }
    }
    item.season_number = optional_number(body, "seasonNumber", item.season_number);
    item.episode_number = optional_number(body, "episodeNumber", item.episode_number);
    if (auto type = body.text("episodeType")) {
        constexpr std::array<std::string_view, 3> types{"full", "trailer", "bonus"};
        // A null or blank type passes and clears episode_type; any other text must be one of the
        // three listed.
        if (*type && std::ranges::find(types, **type) == types.end()) {
            throw api_error{400, "The field 'episodeType' must be \"full\", \"trailer\" or \"bonus\"."};
        }
        item.episode_type = std::move(*type);
    }
}

}  // namespace cloverhub::api
