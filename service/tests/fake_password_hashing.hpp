#pragma once

#include "security/password_hasher.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace cloverhub::testing {

/// Password hashing that counts its checks and can be held inside, so that a test sees how many
/// checks a request made and what the service does while a hash runs.
class fake_password_hashing final : public security::password_hashing {
public:
    [[nodiscard]] std::optional<std::string> hash(std::string_view password) const override
    {
        pass_through();
        return "fake$" + std::string{password};
    }

    [[nodiscard]] bool verify(std::string_view encoded_hash, std::string_view password) const override
    {
        pass_through();
        ++verifications_;
        return encoded_hash == "fake$" + std::string{password};
    }

    [[nodiscard]] int verifications() const { return verifications_; }

    /// Makes every later hash or check wait inside until release().
    void hold()
    {
        const std::lock_guard lock{mutex_};
        held_ = true;
    }

    /// Lets every waiting and later hash or check through.
    void release()
    {
        {
            const std::lock_guard lock{mutex_};
            held_ = false;
        }
        changed_.notify_all();
    }

    /// Returns true while hold() is in force.
    [[nodiscard]] bool held() const
    {
        const std::lock_guard lock{mutex_};
        return held_;
    }

    /// Waits until a hash or check is waiting inside; returns false if none came in time.
    [[nodiscard]] bool wait_until_one_is_inside(std::chrono::seconds at_most) const
    {
        std::unique_lock lock{mutex_};
        return changed_.wait_for(lock, at_most, [this] { return inside_ > 0; });
    }

private:
    void pass_through() const
    {
        std::unique_lock lock{mutex_};
        ++inside_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        --inside_;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool held_ = false;
    mutable int inside_ = 0;
    mutable std::atomic<int> verifications_{0};
};

}  // namespace cloverhub::testing
