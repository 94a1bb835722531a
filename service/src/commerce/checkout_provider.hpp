#pragma once

#include "service_context.hpp"

#include <memory>
#include <string>
#include <string_view>

// The payment provider's side of checkout, played by this service: where its checkout pages are
// served and the secret that signs its events to the service.
namespace cloverhub::commerce {

/// The provider's settings, fixed at start.
class checkout_provider {
public:
    /// Reads the event secret from the file the options name, or makes a random one for this run.
    /// Throws std::invalid_argument when the file cannot be read or holds too short a secret.
    [[nodiscard]] static std::shared_ptr<const checkout_provider> open(const service_options& options);

    /// Returns the origin the checkout pages are served at: the option, or the service's own.
    [[nodiscard]] std::string origin(const service_context& context) const;
    /// Returns the address of a session's checkout page.
    [[nodiscard]] std::string checkout_url(const service_context& context, std::string_view session_id) const;
    /// Returns the secret the provider's events are signed with.
    [[nodiscard]] const std::string& secret() const { return secret_; }

private:
    checkout_provider(std::string origin, std::string secret) : origin_(std::move(origin)), secret_(std::move(secret))
    {
    }

    std::string origin_;
    std::string secret_;
};

/// Returns the body of the event the provider sends once a session is paid. The event id is the
/// session's, so a provider that sends it again is recognised.
[[nodiscard]] std::string paid_event(std::string_view session_id);

/// What handling an event did.
enum class event_outcome { recorded, already_handled, ignored };

/// Verifies the event's signature and then records what the paid session bought, once: a replay
/// of the same event, or another event for a session already paid, records nothing. Throws
/// api_error 400 for a bad signature or body, and the fulfilment's refusal (nothing recorded).
event_outcome handle_event(service_context& context, const checkout_provider& provider, std::string_view body,
                           std::string_view signature);

}  // namespace cloverhub::commerce
