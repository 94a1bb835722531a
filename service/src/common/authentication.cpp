/*
 * Resolves the caller of a request from its bearer access token. The token is verified against the
 * current time, and then its session must still be active for the same user. require_identity
 * refuses with 401, and its message tells a missing token from a rejected one. optional_identity
 * gives the same result without refusing.
 */
#include "common/authentication.hpp"

#include "account/session_store.hpp"
#include "common/api_error.hpp"

namespace cloverhub::api {

namespace {

constexpr std::string_view bearer_prefix = "Bearer ";

enum class check { missing, invalid };

std::optional<identity> check_token(service_context& context, const api_request& request, check& problem)
{
    const auto header = request.header("Authorization");
    // A header that is absent, lacks the exact "Bearer " prefix, or has nothing after it counts as
    // missing; from here on, any rejection is reported as invalid.
    if (!header || !header->starts_with(bearer_prefix) || header->size() == bearer_prefix.size()) {
        problem = check::missing;
        return std::nullopt;
    }
    problem = check::invalid;
    return identify(context, header->substr(bearer_prefix.size()));
}

}  // namespace

std::optional<identity> identify(service_context& context, std::string_view token)
{
    const auto now = context.now_ms();
    const auto claims = context.tokens().verify(token, now);
    // A signed-out or revoked session takes its unexpired access tokens with it, and a token
    // counts only for the session of its own user.
    if (!claims || !store::session_store{context.db()}.is_active(claims->session_id, claims->user_id, now)) {
        return std::nullopt;
    }
    return identity{claims->user_id, claims->session_id, claims->expires_at_ms};
}

identity require_identity(service_context& context, const api_request& request)
{
    check problem = check::missing;
    if (auto caller = check_token(context, request, problem)) {
        return std::move(*caller);
    }
    throw api_error{
        401, problem == check::missing ? "Authentication required." : "Your session has expired. Please log in again."};
}

std::optional<identity> optional_identity(service_context& context, const api_request& request)
{
    check ignored = check::missing;
    return check_token(context, request, ignored);
}

}  // namespace cloverhub::api
