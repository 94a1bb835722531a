/*
 * Builds the JSON objects the client reads for users, communities and sessions, turning stored
 * millisecond times into ISO text through iso_time. The fixed fields come first. The optional
 * texts are then filled from each record's text map through the field lists in store/text_fields,
 * so a field with no stored value still appears, as null.
 */
#include "common/views.hpp"

#include "store/text_fields.hpp"

#include <ctime>
#include <cstdio>

namespace cloverhub::api {

namespace {

template <typename Fields>
void add_texts(nlohmann::json& out, const Fields& fields, const store::text_values& values)
{
    for (const auto& field : fields) {
        const auto found = values.find(field.json_name);
        out[std::string{field.json_name}] =
            found == values.end() ? nlohmann::json(nullptr) : nlohmann::json(found->second);
    }
}

}  // namespace

std::string iso_time(std::int64_t ms)
{
    // Whole seconds go to gmtime_r for the calendar fields, and the remainder gives the
    // milliseconds; for example, 1500 gives "1970-01-01T00:00:01.500Z".
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

nlohmann::json user_json(const store::user_record& user)
{
    nlohmann::json out{
        {"id", user.id},
        {"email", user.email},
        {"firstName", user.first_name},
        {"lastName", user.last_name},
        {"profileColor", user.profile_color},
        {"themePreference", user.theme_preference},
        {"masterAccess", user.master_access},
        {"emailConfirmed", user.email_confirmed},
        {"createdAt", iso_time(user.created_at)},
    };
    add_texts(out, store::user_text_fields, user.texts);
    // The social fields and the profile texts are both read from the one map, user.texts.
    add_texts(out, store::social_fields, user.texts);
    return out;
}

nlohmann::json community_json(const store::community_record& community)
{
    // postCount is written as 0 in every summary; the home payload in community_endpoints replaces
    // it with a live count.
    nlohmann::json out{
        {"id", community.id},
        {"slug", community.slug},
        {"name", community.name},
        {"description", community.description},
        {"category", community.category},
        {"ownerId", community.owner_id},
        {"ownerName", community.owner_name},
        {"memberCount", community.member_count},
        {"postCount", 0},
        {"commentsEnabled", community.comments_enabled},
        {"customDomainVerified", community.custom_domain_verified},
        {"supportInboxEnabled", community.support_inbox_enabled},
        {"createdAt", iso_time(community.created_at)},
    };
    add_texts(out, store::community_text_fields, community.texts);
    add_texts(out, store::social_fields, community.texts);
    return out;
}

nlohmann::json session_json(const store::session_record& session, bool is_current)
{
    // An unset value becomes JSON null instead of a missing key, so every session row has the same
    // keys.
    const auto optional = [](const std::optional<std::string>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    };
    return {
        {"id", session.id},
        {"browser", optional(session.browser)},
        {"operatingSystem", optional(session.operating_system)},
        {"ipAddress", optional(session.ip_address)},
        {"isCurrent", is_current},
        {"createdAt", iso_time(session.created_at)},
        {"lastUsedAt", iso_time(session.last_used_at)},
    };
}

}  // namespace cloverhub::api
