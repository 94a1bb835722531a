#pragma once

#include "security/password_hasher.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::security {

/// Checks passwords of accounts that may not exist, with the same work either way.
///
/// A sign-in for an unknown address that answered at once while a known one waited for the hash
/// would tell anyone which addresses have accounts; so without an account the password is
/// checked against a stand-in hash made with the same parameters, which nothing matches.
/// Safe to use from any thread.
class password_checker {
public:
    /// Uses the given hashing.
    explicit password_checker(std::shared_ptr<const password_hashing> hashing);

    /// Returns the encoded hash of a new password, or nothing if the system ran out of memory.
    [[nodiscard]] std::optional<std::string> hash(std::string_view password) const;

    /// Returns true if the password matches the account's stored hash; without an account,
    /// spends the same work and returns false.
    [[nodiscard]] bool matches(const std::optional<std::string>& stored_hash, std::string_view password) const;

private:
    const std::string& stand_in() const;

    std::shared_ptr<const password_hashing> hashing_;
    mutable std::once_flag stand_in_made_;
    mutable std::string stand_in_;
};

}  // namespace cloverhub::security
