/*
 * Turns fixed demo details into an account: the user is created with a confirmed address and the
 * given hash. A second call then sets the profile colour and, when present, the bio, and the new
 * user's id is returned.
 */
#include "demo_accounts.hpp"

#include "account/user_store.hpp"
#include "service_context.hpp"

namespace cloverhub {

std::string create_demo_account(service_context& context, const demo_account& account, const std::string& password_hash)
{
    store::new_user user;
    user.email = account.email;
    user.password_hash = password_hash;
    user.first_name = account.first_name;
    user.last_name = account.last_name;
    user.email_confirmed = true;
    if (!account.username.empty()) user.username = std::string{account.username};
    store::user_store users{context.db()};
    const auto created = users.create(user, context.now_ms());
    store::profile_update profile;
    profile.profile_color = std::string{account.color};
    if (!account.bio.empty()) profile.texts.emplace("bio", std::string{account.bio});
    users.update_profile(created.id, profile);
    return created.id;
}

}  // namespace cloverhub
