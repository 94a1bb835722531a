/*
 * Provides the pieces every message view shares: ISO 8601 time parsing, UTF-8 character counting
 * and cutting, author and person records, display names and initials, reactions, the full chat
 * message record, and reading a page request's cursor and size. The character rules work on bytes
 * by skipping UTF-8 continuation bytes, so they never split a multi-byte character. message_json
 * pulls reactions, mentions and the replied-to message from the message store and looks up names
 * per user.
 */
#include "messaging/message_views.hpp"

#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"

#include <charconv>
#include <ctime>

namespace cloverhub::api {

namespace {

// How much of a replied-to message travels with the reply.
constexpr std::size_t reply_snippet_characters = 100;
// Page sizes: what a client gets when it names none, and the most it may ask for.
constexpr int default_page_size = 50;
constexpr int max_page_size = 100;

// UTF-8 continuation bytes have the bit pattern 10xxxxxx; every other byte starts a character.
bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Succeeds only when exactly the given number of digits parse from position at and stay inside the
// text.
bool read_number(std::string_view text, std::size_t at, std::size_t digits, int& value)
{
    if (at + digits > text.size()) return false;
    const auto* first = text.data() + at;
    const auto result = std::from_chars(first, first + digits, value);
    return result.ec == std::errc{} && result.ptr == first + digits;
}

}  // namespace

std::optional<std::int64_t> parse_iso_time(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The fixed positions assume the form YYYY-MM-DDTHH:MM:SS with a T or a blank before the time;
    // 20 characters is the shortest form that also has a zone letter.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':' || !read_number(text, 0, 4, year) || !read_number(text, 5, 2, month) ||
        !read_number(text, 8, 2, day) || !read_number(text, 11, 2, hour) || !read_number(text, 14, 2, minute) ||
        !read_number(text, 17, 2, second) || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60) {
        return std::nullopt;
    }
    std::size_t at = 19;
    std::int64_t millis = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // Fraction digits are weighted 100, 10, 1 and then 0, so .6789 gives 678 ms and digits
        // past the third are dropped.
        int scale = 100;
        const auto start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            millis += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == start) return std::nullopt;
    }
    std::int64_t offset_minutes = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int hours = 0, minutes = 0;
        const int sign = text[at] == '-' ? -1 : 1;
        // An offset must be written +HH:MM; the bounds check on at + 3 keeps the colon read inside
        // the text.
        if (!read_number(text, at + 1, 2, hours) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !read_number(text, at + 4, 2, minutes)) {
            return std::nullopt;
        }
        offset_minutes = sign * (hours * 60 + minutes);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    const auto seconds = static_cast<std::int64_t>(timegm(&parts));
    // timegm reads the parts as UTC, and subtracting the offset turns local time into UTC:
    // 2026-01-02T03:00:00+02:00 gives the seconds of 01:00 UTC.
    return (seconds - offset_minutes * 60) * 1000 + millis;
}

std::size_t character_count(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if (!is_continuation(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

std::string character_prefix(std::string_view text, std::size_t max_characters)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_continuation(static_cast<unsigned char>(text[i]))) {
            // With max 2 and the text aéb, where é takes two bytes, the cut comes at b's byte 3,
            // giving aé; a max of 0 gives an empty string.
            if (count == max_characters) return std::string{text.substr(0, i)};
            ++count;
        }
    }
    return std::string{text};
}

nlohmann::json author_json(service_context& context, std::string_view user_id, int role)
{
    const auto user = store::user_store{context.db()}.find_by_id(user_id);
    if (!user) {
        // An unknown user still yields a record with every key, carrying the requested id and the
        // name Unknown.
        return {{"userId", user_id},          {"firstName", "Unknown"},  {"lastName", ""},
                {"profileImageUrl", nullptr}, {"profileColor", nullptr}, {"role", role}};
    }
    const auto image = user->texts.find("profileImageUrl");
    return {{"userId", user->id},
            {"firstName", user->first_name},
            {"lastName", user->last_name},
            {"profileImageUrl", image == user->texts.end() ? nlohmann::json(nullptr) : nlohmann::json(image->second)},
            {"profileColor", user->profile_color},
            {"role", role}};
}

nlohmann::json person_json(service_context& context, std::string_view user_id)
{
    auto person = author_json(context, user_id, 0);
    // The role is filled with 0 and then erased, so a person record has every author key except
    // role.
    person.erase("role");
    return person;
}

std::string display_name(service_context& context, std::string_view user_id)
{
    const auto user = store::user_store{context.db()}.find_by_id(user_id);
    return user ? user->first_name + " " + user->last_name : std::string{"Unknown"};
}

std::string initials_of(std::string_view name)
{
    std::string initials;
    bool word_has_letter = false;
    // Words split only at blanks, and each word gives its first ASCII letter, upper-cased,
    // skipping any earlier non-letters: jo ann lee gives JA, and a name without ASCII letters
    // gives ?.
    for (const char c : name) {
        if (c == ' ') {
            word_has_letter = false;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter && !word_has_letter) {
            initials += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
            word_has_letter = true;
            if (initials.size() == 2) break;
        }
    }
    return initials.empty() ? "?" : initials;
}

nlohmann::json reactions_json(service_context& context, std::string_view message_id)
{
    store::message_store messages{context.db()};
    auto list = nlohmann::json::array();
    for (const auto& reaction : messages.reactions(message_id)) {
        list.push_back(
            {{"emoji", reaction.emoji}, {"count", reaction.user_ids.size()}, {"userIds", reaction.user_ids}});
    }
    return list;
}

nlohmann::json message_json(service_context& context, const store::message_record& message,
                            std::string_view community_id, int role)
{
    store::message_store messages{context.db()};
    nlohmann::json out{
        {"id", message.id},
        {"chatRoomId", message.channel_id},
        {"communityId", community_id},
        {"author", author_json(context, message.author_id, role)},
        {"content", message.content},
        {"createdAt", iso_time(message.created_at)},
        {"isDeleted", message.is_deleted},
        {"reactions", reactions_json(context, message.id)},
    };
    // Mentions carry each user's current display name, looked up for every message shown.
    auto mentions = nlohmann::json::array();
    for (const auto& user : messages.mentions(message.id)) {
        mentions.push_back({{"userId", user}, {"name", display_name(context, user)}});
    }
    out["mentions"] = mentions;
    if (message.edited_at) out["editedAt"] = iso_time(*message.edited_at);
    if (message.reply_to_message_id) {
        out["replyToMessageId"] = *message.reply_to_message_id;
        // When the replied-to message no longer exists, only its id is sent; a deleted one is
        // still found and quotes its blanked, empty text.
        if (const auto replied = messages.find(*message.reply_to_message_id)) {
            out["replyToAuthorName"] = display_name(context, replied->author_id);
            out["replyToContentSnippet"] = character_prefix(replied->content, reply_snippet_characters);
        }
    }
    // Optional parts are left out of the record when absent rather than sent as null.
    if (!message.image_urls.empty()) out["imageUrls"] = message.image_urls;
    if (message.file) {
        out["fileUrl"] = message.file->url;
        out["fileName"] = message.file->name;
        out["fileSize"] = message.file->size;
        out["fileContentType"] = message.file->content_type;
    }
    if (message.video_status) out["videoStatus"] = *message.video_status;
    if (message.mux_playback_id) out["muxPlaybackId"] = *message.mux_playback_id;
    return out;
}

page_request read_page_request(const api_request& request)
{
    page_request page{std::nullopt, default_page_size};
    // An empty before is treated like no cursor; an unparsable one fails with 400.
    if (const auto before = query_parameter(request, "before"); before && !before->empty()) {
        page.before_ms = parse_iso_time(*before);
        if (!page.before_ms) throw api_error{400, "The field 'before' must be an ISO 8601 time."};
    }
    page.page_size = positive_query_parameter(request, "pageSize", default_page_size, max_page_size);
    return page;
}

}  // namespace cloverhub::api
