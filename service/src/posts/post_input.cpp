/*
 * Turns a post write body into post_fields, starting from the current post on update or from
 * defaults on create. read_post_input runs four readers in order, texts, cover, access and
 * publication, each writing into the same fields and throwing api_error at the first bad value, so
 * earlier fields are reported first. Publication runs last because it derives published_at from
 * the status and schedule set before it.
 */
#include "posts/post_input.hpp"

#include "common/api_error.hpp"
#include "common/content_gate.hpp"
#include "common/json_input.hpp"
#include "common/text_checks.hpp"
#include "messaging/attachment_addresses.hpp"
#include "messaging/message_views.hpp"
#include "posts/post_limits.hpp"

namespace cloverhub::api {

namespace {

namespace limits = posts::limits;

// Length is measured with character_count rather than in bytes, so the limits are in characters.
void check_length(const std::string& text, std::size_t max_characters, std::string_view what)
{
    if (character_count(text) > max_characters) {
        throw api_error{400, "The " + std::string{what} + " is too long: at most " + std::to_string(max_characters) +
                                 " characters."};
    }
}

void read_texts(const json_input& body, store::post_fields& fields, bool creating)
{
    // Title is required on create; on update it is read only when the key is present, and either
    // way an absent or null title fails with 400.
    if (creating || body.has("title")) {
        auto title = body.text("title");
        if (!title || !*title) {
            throw api_error{400, "Title is required"};
        }
        fields.title = std::move(**title);
        check_length(fields.title, limits::max_title_characters, "title");
    }
    // An excerpt sent as null becomes the empty string; an absent key leaves the current excerpt.
    if (auto excerpt = body.text("excerpt")) {
        fields.excerpt = excerpt->value_or("");
        check_length(fields.excerpt, limits::max_excerpt_characters, "excerpt");
    }
    if (body.has("content")) {
        fields.content = body.optional_string("content").value_or("");
        // Content is bounded in bytes, not characters, and answers 413 rather than 400.
        if (fields.content.size() > limits::max_content_bytes) {
            throw api_error{413, "The post's content is too large: at most " +
                                     std::to_string(limits::max_content_bytes / 1024) + " KiB."};
        }
    }
}

// A cover image must be one of this service's images that the writer uploaded, like a message
// attachment: every reader's client loads it. One that is kept unchanged is not asked again,
// so another administrator can still edit the post.
void read_cover(service_context& context, const json_input& body, store::post_fields& fields,
                std::string_view writer_id, const std::optional<store::post_record>& current)
{
    if (auto image = body.text("heroImageUrl")) {
        // Comparing with the stored address lets a kept cover skip the ownership check; a null
        // image clears the cover without any check.
        const bool unchanged = current && *image == current->fields.hero_image_url;
        if (*image && !unchanged) {
            check_attachment_address(context, **image, writer_id, attachment_kind::image, "heroImageUrl");
        }
        fields.hero_image_url = std::move(*image);
    }
    if (auto video = body.text("heroVideoUrl")) {
        if (*video) {
            const auto& url = **video;
            // Only http or https addresses without control characters and at most 2048 bytes are
            // kept; the video behind the address is not checked.
            const bool web = url.starts_with("https://") || url.starts_with("http://");
            if (!web || url.size() > limits::max_address_bytes || has_control_characters(url)) {
                throw api_error{400, "The field 'heroVideoUrl' must be an http or https address."};
            }
        }
        fields.hero_video_url = std::move(*video);
    }
}

void read_access(service_context& context, const json_input& body, store::post_fields& fields,
                 std::string_view community_id, bool creating)
{
    // Copies the three access fields into access_fields for the shared reader and writes the
    // result back, so defaults on create and kept values on update both land in fields.
    access_fields access{fields.is_free, fields.plan_ids, fields.price_cents};
    read_access_fields(context, body, access, community_id, creating);
    fields.is_free = access.is_free;
    fields.plan_ids = std::move(access.plan_ids);
    fields.price_cents = access.price_cents;
}

void read_publication(service_context& context, const json_input& body, store::post_fields& fields,
                      const std::optional<store::post_record>& current)
{
    const auto& object = body.object();
    if (const auto status = object.find("status"); status != object.end() && !status->is_null()) {
        // Only integers 0 to 2 pass; an absent or null status keeps the one fields already holds.
        if (!status->is_number_integer() || status->get<std::int64_t>() < 0 || status->get<std::int64_t>() > 2) {
            throw api_error{400, "The field 'status' must be 0 (draft), 1 (published) or 2 (archived)."};
        }
        fields.status = static_cast<store::post_status>(status->get<std::int64_t>());
    }
    std::optional<std::int64_t> scheduled;
    if (const auto text = body.optional_string("scheduledPublishAt")) {
        // A schedule that fails to parse is rejected whatever the status, though only publishing
        // uses it.
        scheduled = parse_iso_time(*text);
        if (!scheduled) {
            throw api_error{400, "The field 'scheduledPublishAt' must be an ISO 8601 time."};
        }
    }
    // An absent commentsEnabled keeps the current setting.
    fields.comments_enabled = body.optional_bool("commentsEnabled").value_or(fields.comments_enabled);
    // Nothing is e-mailed, but a wrong type is still a wrong request.
    (void)body.optional_bool("sendEmailNotification");

    const auto now = context.now_ms();
    switch (fields.status) {
        // A draft keeps no publication time, even when a schedule is sent with it.
        case store::post_status::draft: fields.published_at.reset(); break;
        case store::post_status::published: {
            // A post already live keeps its publication time when saved as published without a
            // schedule; otherwise publishing stamps now, and a schedule always wins.
            const bool already_out = current && current->is_live(now);
            if (scheduled) {
                fields.published_at = scheduled;
            } else if (!already_out) {
                fields.published_at = now;
            }
            break;
        }
        // Archiving leaves published_at as it was.
        case store::post_status::archived: break;
    }
}

}  // namespace

store::post_fields read_post_input(service_context& context, const api_request& request, std::string_view community_id,
                                   std::string_view writer_id, const std::optional<store::post_record>& current)
{
    const json_input body{request};
    const bool creating = !current;
    auto fields = current ? current->fields : store::post_fields{};
    read_texts(body, fields, creating);
    read_cover(context, body, fields, writer_id, current);
    read_access(context, body, fields, community_id, creating);
    read_publication(context, body, fields, current);
    return fields;
}

}  // namespace cloverhub::api
