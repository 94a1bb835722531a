#pragma once

#include "api_message.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace cloverhub {

/// Decides which browser origins may read the service's responses.
///
/// Origins are compared as whole strings, so "cloverhub-app://localhost.evil"
/// is not mistaken for "cloverhub-app://localhost".
class cors_policy {
public:
    /// Creates a policy that trusts exactly these origins.
    explicit cors_policy(std::vector<std::string> allowed_origins);

    /// Returns true if the origin is one of the trusted origins.
    [[nodiscard]] bool allows(std::string_view origin) const;

    /// Adds the headers that let a browser on a trusted origin read the response.
    void decorate(api_response& response, std::string_view origin) const;

    /// Answers a preflight request: 204 with the CORS headers for a trusted origin, 403 otherwise.
    [[nodiscard]] api_response preflight(const api_request& request, std::string_view origin) const;

private:
    std::vector<std::string> allowed_origins_;
};

}  // namespace cloverhub
