#pragma once

#include "commerce/checkout_store.hpp"
#include "service_context.hpp"

namespace cloverhub::commerce {

/// Records what a paid checkout bought, inside the caller's transaction: a subscription (joining
/// the buyer to the community as a paid member) or a purchase of a product or of one piece of
/// content, its payment and any affiliate commission. Throws api_error 409 when the buyer holds an
/// active subscription in the community already or is blocked there; nothing is then recorded.
void fulfil(service_context& context, const store::checkout_session_record& session);

}  // namespace cloverhub::commerce
