#include "security/password_checker.hpp"

#include "security/random.hpp"

#include <stdexcept>

namespace cloverhub::security {

password_checker::password_checker(std::shared_ptr<const password_hashing> hashing) : hashing_(std::move(hashing))
{
}

const std::string& password_checker::stand_in() const
{
    // Made at the first check rather than at start, which would cost every start one hash. That
    // first check, whether or not its account exists, pays the extra hash, so it reveals nothing.
    std::call_once(stand_in_made_, [this] {
        // The hash of a random password that is thrown away at once.
        auto made = hashing_->hash(new_token());
        if (!made) {
            throw std::runtime_error("password hashing ran out of memory");
        }
        stand_in_ = std::move(*made);
    });
    return stand_in_;
}

std::optional<std::string> password_checker::hash(std::string_view password) const
{
    return hashing_->hash(password);
}

bool password_checker::matches(const std::optional<std::string>& stored_hash, std::string_view password) const
{
    const auto& stand_in = this->stand_in();
    if (!stored_hash) {
        (void)hashing_->verify(stand_in, password);
        return false;
    }
    return hashing_->verify(*stored_hash, password);
}

}  // namespace cloverhub::security
