#pragma once

#include <string>
#include <string_view>

// Signatures of the payment provider's server-to-server events.
namespace cloverhub::commerce {

/// Name of the header that carries an event's signature, "sha256=" followed by lower-case hex.
inline constexpr std::string_view signature_header = "X-Checkout-Signature";

/// Returns the header value for the body: "sha256=" and the hex HMAC-SHA256 under the secret.
[[nodiscard]] std::string sign_event(std::string_view secret, std::string_view body);

/// Returns true when the header value is the body's signature under the secret. The comparison
/// takes the same time wherever the first difference lies, so it leaks nothing of the signature.
[[nodiscard]] bool signature_matches(std::string_view secret, std::string_view body, std::string_view header);

}  // namespace cloverhub::commerce
