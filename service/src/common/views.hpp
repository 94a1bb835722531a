#pragma once

#include "account/session_store.hpp"
#include "account/user_store.hpp"
#include "community/community_store.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// The JSON shapes of stored records as the client reads them.
namespace cloverhub::api {

/// Formats milliseconds since 1970 as an ISO 8601 UTC time stamp with milliseconds.
[[nodiscard]] std::string iso_time(std::int64_t ms);

/// The `User` record; optional texts that are not set are null.
[[nodiscard]] nlohmann::json user_json(const store::user_record& user);

/// The community summary (`Community`), without the viewer's role.
[[nodiscard]] nlohmann::json community_json(const store::community_record& community);

/// One row of the sessions list.
[[nodiscard]] nlohmann::json session_json(const store::session_record& session, bool is_current);

}  // namespace cloverhub::api
