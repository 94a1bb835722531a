#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::security {

/// Longest password accepted, so that hashing cost stays bounded.
inline constexpr std::size_t password_max_length = 256;

/// The one-way function passwords are stored under.
///
/// Both calls are slow on purpose and safe to make from any thread; the service runs them on its
/// worker threads. Tests substitute their own to count or hold the work.
class password_hashing {
public:
    virtual ~password_hashing() = default;

    /// Returns the encoded hash, or nothing if the system ran out of memory.
    [[nodiscard]] virtual std::optional<std::string> hash(std::string_view password) const = 0;

    /// Returns true if the password matches the encoded hash.
    [[nodiscard]] virtual bool verify(std::string_view encoded_hash, std::string_view password) const = 0;
};

/// Hashes and checks passwords with Argon2id.
///
/// The stored string carries its own parameters, so a hash made in one mode
/// verifies in the other.
class password_hasher final : public password_hashing {
public:
    /// How much work one hash takes.
    enum class strength {
        /// Moderate limits suitable for interactive sign-in.
        interactive,
        /// The smallest limits libsodium allows; for tests only.
        fast,
    };

    /// Creates a hasher that hashes with the given strength.
    explicit password_hasher(strength level);

    [[nodiscard]] std::optional<std::string> hash(std::string_view password) const override;
    [[nodiscard]] bool verify(std::string_view encoded_hash, std::string_view password) const override;

private:
    unsigned long long opslimit_;
    std::size_t memlimit_;
};

}  // namespace cloverhub::security
