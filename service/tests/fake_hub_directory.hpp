#pragma once

#include "hub/hub_dispatcher.hpp"

#include <set>
#include <utility>

namespace cloverhub::hub {

// Grants exactly the (user, group) pairs it was given.
class fake_directory final : public hub_directory {
public:
    std::set<std::pair<std::string, std::string>> grants;
    // std::less<> lets contains take the string_view session id without building a string.
    std::set<std::string, std::less<>> ended_sessions;

    std::vector<bool> readers(group_kind kind, std::string_view id, const std::vector<std::string>& user_ids) override
    {
        std::vector<bool> allowed;
        for (const auto& user : user_ids) allowed.push_back(grants.contains({user, group_name(kind, id)}));
        return allowed;
    }
    // Any user id other than u1 is named Bo.
    std::string first_name(std::string_view user_id) override { return user_id == "u1" ? "Ada" : "Bo"; }
    std::vector<std::string> communities_of(std::string_view) override { return {"k1"}; }
    bool session_active(std::string_view session_id, std::string_view) override
    {
        return !ended_sessions.contains(session_id);
    }
};

}  // namespace cloverhub::hub
