#pragma once

#include "security/access_token.hpp"

#include <array>
#include <string>
#include <string_view>

namespace cloverhub::security {

/// Derives the refresh token that replaces another when it is exchanged.
///
/// Two exchanges of one token close together must both get the same new token, yet only digests
/// of refresh tokens are stored. Deriving the successor as a keyed hash (HMAC-SHA-256) of the
/// old token means it can be handed out again without ever resting in the database: only a
/// holder of the old token can ask for it, and only the service's key can compute it.
class refresh_successor {
public:
    /// Derives its own key from the service's secret, so the two uses never share a key.
    explicit refresh_successor(const signing_key& master);

    /// Returns the successor of a refresh token: as long and as unpredictable as a random one.
    [[nodiscard]] std::string of(std::string_view token) const;

private:
    std::array<unsigned char, 32> key_{};
};

}  // namespace cloverhub::security
