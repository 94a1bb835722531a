#pragma once

#include "commerce/subscription_store.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::api {

/// The status as the client names it: "Active", "PastDue", "Canceled"; a trial is active.
[[nodiscard]] std::string subscription_status_text(const store::subscription_record& subscription);

/// A subscription as its member reads it (`MemberSubscription`).
[[nodiscard]] nlohmann::json member_subscription_json(const store::owned_subscription& owned);

}  // namespace cloverhub::api
