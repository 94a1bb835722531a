#pragma once

#include "deferred_response.hpp"
#include "service_context.hpp"

#include <functional>
#include <optional>
#include <string>

// Password work of the endpoints, run on the worker threads so that a sign-in does not hold up
// every other request; each answer is then finished on the I/O thread, where the database is.
namespace cloverhub::api {

/// Checks a password, then answers with then(matches).
///
/// Without a stored hash (no such account) the same work is done and matches is false, so the
/// time taken does not tell whether the account exists.
[[nodiscard]] deferred_response check_password(service_context& context, std::optional<std::string> stored_hash,
                                               std::string password, std::function<api_response(bool matches)> then);

/// Hashes a new password, then answers with then(hash).
[[nodiscard]] deferred_response hash_password(service_context& context, std::string password,
                                              std::function<api_response(std::string hash)> then);

/// Checks the current password and, when it matches, hashes its replacement; then answers with
/// then(hash), which gets nothing when the current password was wrong.
[[nodiscard]] deferred_response replace_password(service_context& context, std::string stored_hash, std::string current,
                                                 std::string replacement,
                                                 std::function<api_response(std::optional<std::string> hash)> then);

}  // namespace cloverhub::api
