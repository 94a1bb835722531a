#pragma once

#include "api_message.hpp"
#include "posts/post_store.hpp"
#include "service_context.hpp"

#include <optional>
#include <string_view>

namespace cloverhub::api {

/// Reads a post write body. A new post starts from the defaults and needs a title and an access
/// choice; an update starts from the current post, and members the body leaves out stay as they
/// are. Throws api_error 400 naming the problem (with the editor's own messages where it has
/// them), or 413 when the content is over its limit.
///
/// The publication time follows the status: a draft has none; publishing takes the schedule, or
/// keeps the time of a post already out, or else now; archiving keeps it.
[[nodiscard]] store::post_fields read_post_input(service_context& context, const api_request& request,
                                                 std::string_view community_id, std::string_view writer_id,
                                                 const std::optional<store::post_record>& current);

}  // namespace cloverhub::api
