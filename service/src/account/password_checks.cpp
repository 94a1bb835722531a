/*
 * Wraps the password hasher in deferred work. Each function moves the hasher taken from the
 * context and its strings into a job for defer, which later hands the job's result to then.
 * replace_password checks and hashes in one job, so a wrong current password never costs a hash.
 * made turns a failed hash into an exception.
 */
#include "account/password_checks.hpp"

#include <stdexcept>

namespace cloverhub::api {

namespace {

// An empty optional from hash() becomes a runtime_error; otherwise the string is moved out of the
// parameter, which is this function's own copy.
std::string made(std::optional<std::string> hash)
{
    if (!hash) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return std::move(*hash);
}

}  // namespace

deferred_response check_password(service_context& context, std::optional<std::string> stored_hash, std::string password,
                                 std::function<api_response(bool)> then)
{
    // Everything is captured by value or moved in, because the job runs after this call has
    // returned and cannot refer to its arguments.
    return defer([passwords = context.passwords(), stored_hash = std::move(stored_hash),
                  password = std::move(password)] { return passwords->matches(stored_hash, password); },
                 std::move(then));
}

deferred_response hash_password(service_context& context, std::string password,
                                std::function<api_response(std::string)> then)
{
    return defer(
        [passwords = context.passwords(), password = std::move(password)] { return made(passwords->hash(password)); },
        std::move(then));
}

deferred_response replace_password(service_context& context, std::string stored_hash, std::string current,
                                   std::string replacement,
                                   std::function<api_response(std::optional<std::string>)> then)
{
    return defer(
        [passwords = context.passwords(), stored_hash = std::move(stored_hash), current = std::move(current),
         replacement = std::move(replacement)]() -> std::optional<std::string> {
            // A mismatch returns nullopt without hashing, and then receives that nullopt as the
            // sign of a wrong current password.
            if (!passwords->matches(stored_hash, current)) {
                return std::nullopt;
            }
            return made(passwords->hash(replacement));
        },
        std::move(then));
}

}  // namespace cloverhub::api
