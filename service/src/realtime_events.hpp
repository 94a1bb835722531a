#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace cloverhub {

/// Where REST handlers announce live events; the real-time hub delivers them to connected clients.
///
/// Until a hub is attached the events go nowhere, which is also what happens
/// when nobody is connected.
class realtime_events {
public:
    virtual ~realtime_events() = default;

    /// Sends an event to every connection of one user.
    virtual void to_user(std::string_view user_id, std::string_view event, const nlohmann::json& arguments) = 0;

    /// Sends an event to every connection that joined a group, such as a room or a community.
    /// Groups are named "community:<id>", "room:<id>", "dm:<id>", "inbox-thread:<id>" and
    /// "inbox-admin:<id>" (see hub::group_name).
    virtual void to_group(std::string_view group, std::string_view event, const nlohmann::json& arguments) = 0;

    /// Sends an event once to every connection that is in one of the groups or belongs to one of
    /// the users, so that a client reached both ways still receives it a single time.
    virtual void to_audience(const std::vector<std::string>& groups, const std::vector<std::string>& user_ids,
                             std::string_view event, const nlohmann::json& arguments)
    {
        for (const auto& group : groups) to_group(group, event, arguments);
        for (const auto& user : user_ids) to_user(user, event, arguments);
    }

    /// Returns true while the user has at least one open connection.
    [[nodiscard]] virtual bool is_online(std::string_view /*user_id*/) { return false; }

    /// Some of the user's sessions have ended (signed out, revoked, password reset, account
    /// deleted, refresh token reused): connections opened under them are closed, since their
    /// access tokens are no longer honoured. Call it after the change is committed.
    virtual void sessions_ended(std::string_view /*user_id*/) {}
};

/// The events sink used while no hub is attached.
class no_realtime_events final : public realtime_events {
public:
    /// Drops the event.
    void to_user(std::string_view, std::string_view, const nlohmann::json&) override {}
    /// Drops the event.
    void to_group(std::string_view, std::string_view, const nlohmann::json&) override {}
};

}  // namespace cloverhub
