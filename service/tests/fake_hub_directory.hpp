#pragma once

#include "hub/hub_dispatcher.hpp"

#include <set>
#include <utility>

namespace cloverhub::hub {

// Grants exactly the (user, group) pairs it was given.
class fake_directory final : public hub_directory {
public:
    std::set<std::pair<std::string, std::string>> grants;

    bool may_join(std::string_view user_id, group_kind kind, std::string_view id) override {
        return grants.contains({std::string(user_id), group_name(kind, id)});
    }
    std::string first_name(std::string_view user_id) override { return user_id == "u1" ? "Ada" : "Bo"; }
    std::vector<std::string> communities_of(std::string_view) override { return {"k1"}; }
};

}  // namespace cloverhub::hub
