#pragma once

#include "store/database.hpp"

#include <optional>

namespace cloverhub::store {

/// Brings the database file up to the newest schema (or only up to target, as tests of a
/// conversion step need), one numbered step at a time.
///
/// Each step runs in its own transaction together with the new user_version, so
/// a crash leaves the file at the old or the new version, never in between.
/// Returns the version reached; throws database_error when a step fails or the
/// file is newer than this program.
int migrate(database& db, std::optional<int> target = std::nullopt);

}  // namespace cloverhub::store
