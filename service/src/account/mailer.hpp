#pragma once

#include "account/user_store.hpp"
#include "service_context.hpp"

namespace cloverhub::api {

/// Puts the address-verification e-mail for the user into the outbox.
void queue_verification_mail(service_context& context, const store::user_record& user);

/// Puts the password-reset e-mail for the user into the outbox.
void queue_reset_mail(service_context& context, const store::user_record& user);

}  // namespace cloverhub::api
