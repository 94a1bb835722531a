#pragma once

#include "realtime_events.hpp"

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace cloverhub::testing {

/// One announced event: where it went ("user:ID" or a group name), its name and its arguments.
struct recorded_event {
    std::string audience;
    std::string event;
    nlohmann::json arguments;
};

/// An events sink that remembers everything the handlers announce, for tests to inspect.
class event_recorder final : public realtime_events {
public:
    void to_user(std::string_view user_id, std::string_view event, const nlohmann::json& arguments) override
    {
        record("user:" + std::string{user_id}, event, arguments);
    }

    void to_group(std::string_view group, std::string_view event, const nlohmann::json& arguments) override
    {
        record(std::string{group}, event, arguments);
    }

    /// Returns the events with this name, in the order they were announced.
    [[nodiscard]] std::vector<recorded_event> named(std::string_view event) const
    {
        const std::lock_guard lock{mutex_};
        std::vector<recorded_event> found;
        for (const auto& entry : events_) {
            if (entry.event == event) found.push_back(entry);
        }
        return found;
    }

    /// Forgets everything recorded so far.
    void clear()
    {
        const std::lock_guard lock{mutex_};
        events_.clear();
    }

private:
    void record(std::string audience, std::string_view event, const nlohmann::json& arguments)
    {
        const std::lock_guard lock{mutex_};
        events_.push_back({std::move(audience), std::string{event}, arguments});
    }

    mutable std::mutex mutex_;
    std::vector<recorded_event> events_;
};

}  // namespace cloverhub::testing
