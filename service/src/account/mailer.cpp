/*
 * Builds the two account e-mails. Each function issues a fresh token for its purpose through
 * email_token_store, puts the token into a link under the configured app URL, and adds the
 * finished message to the outbox instead of sending it. Both steps take the same now value, so the
 * token's creation time and the mail's created_at agree.
 */
#include "account/mailer.hpp"

#include "account/account_rules.hpp"
#include "account/email_token_store.hpp"
#include "account/outbox_store.hpp"

#include <chrono>

namespace cloverhub::api {

namespace {

// Converts a lifetime in hours into the milliseconds the token store expects; 48 hours gives
// 172,800,000.
std::int64_t to_ms(std::chrono::hours lifetime)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(lifetime).count();
}

}  // namespace

// Tokens are URL-safe base64 and ids are GUIDs, so both go into the links as they are.
void queue_verification_mail(service_context& context, const store::user_record& user)
{
    const auto now = context.now_ms();
    const auto token = store::email_token_store{context.db()}.create(user.id, account_rules::verify_purpose, now,
                                                                     to_ms(account_rules::verification_link_lifetime));
    // The verification link carries the user id besides the token, for example app_url +
    // "/verify-email?token=T&userId=U".
    const auto link = context.options().app_url + "/verify-email?token=" + token + "&userId=" + user.id;
    // The leading 0 fills mail_record's id; the outbox insert leaves id out, so the database
    // assigns it.
    store::outbox_store{context.db()}.add(
        {0, user.email, std::string{account_rules::verify_purpose}, "Verify your email address",
         "Hi " + user.first_name + ",\n\nPlease confirm your email address by opening this link:\n" + link +
             "\n\nThe link is valid for 48 hours.\n",
         link, now});
}

void queue_reset_mail(service_context& context, const store::user_record& user)
{
    const auto now = context.now_ms();
    const auto token = store::email_token_store{context.db()}.create(user.id, account_rules::reset_purpose, now,
                                                                     to_ms(account_rules::reset_link_lifetime));
    // The reset link carries only the token; the user is found from the token when it is consumed.
    const auto link = context.options().app_url + "/reset-password?token=" + token;
    store::outbox_store{context.db()}.add({0, user.email, std::string{account_rules::reset_purpose},
                                           "Reset your password",
                                           "Hi " + user.first_name +
                                               ",\n\nSomeone asked to reset the password of your Cloverhub "
                                               "account. If it was you, open this link:\n" +
                                               link +
                                               "\n\nThe link is valid for one hour. If you did not ask, you can "
                                               "ignore this message.\n",
                                           link, now});
}

}  // namespace cloverhub::api
