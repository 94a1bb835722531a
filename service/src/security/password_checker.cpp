#include "security/password_checker.hpp"

#include "security/random.hpp"

#include <stdexcept>

namespace cloverhub::security {

password_checker::password_checker(std::shared_ptr<const password_hashing> hashing)
    : hashing_(std::move(hashing))
{
    // The stand-in is the hash of a random password that is thrown away at once.
    auto stand_in = hashing_->hash(new_token());
    if (!stand_in) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    stand_in_ = std::move(*stand_in);
}

std::optional<std::string> password_checker::hash(std::string_view password) const
{
    return hashing_->hash(password);
}

bool password_checker::matches(const std::optional<std::string>& stored_hash,
                               std::string_view password) const
{
    if (!stored_hash) {
        (void)hashing_->verify(stand_in_, password);
        return false;
    }
    return hashing_->verify(*stored_hash, password);
}

}  // namespace cloverhub::security
