#pragma once

#include "posts/engagement_store.hpp"
#include "posts/status_post_store.hpp"
#include "service_context.hpp"

#include <nlohmann/json.hpp>

#include <string_view>

namespace cloverhub::api {

/// The `StatusPost` record for one viewer, whose own reaction it carries.
[[nodiscard]] nlohmann::json status_post_json(service_context& context, const store::status_post_record& post,
                                              std::string_view viewer_id);

/// A comment on a status post.
[[nodiscard]] nlohmann::json status_comment_json(service_context& context, const store::comment_record& comment);

}  // namespace cloverhub::api
