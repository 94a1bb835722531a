#include "hub/store_directory.hpp"

namespace cloverhub::hub {

bool store_directory::may_join(std::string_view user_id, group_kind kind, std::string_view id) {
    switch (kind) {
        case group_kind::community:
        case group_kind::inbox_admin: {
            const auto community = context_.communities().find(id);
            if (!community) return false;
            const auto role = context_.communities().role_of(community->id, user_id);
            if (!role) return false;
            return kind == group_kind::community || *role >= store::community_role::admin;
        }
        case group_kind::room:
        case group_kind::dm_conversation:
        case group_kind::inbox_thread:
            // The service keeps no chat rooms, conversations or inbox threads yet, so there is
            // nothing these groups could be joined for.
            return false;
    }
    return false;
}

std::string store_directory::first_name(std::string_view user_id) {
    const auto user = context_.users().find_by_id(user_id);
    return user ? user->first_name : std::string{};
}

std::vector<std::string> store_directory::communities_of(std::string_view user_id) {
    std::vector<std::string> ids;
    for (const auto& membership : context_.communities().for_member(user_id)) ids.push_back(membership.community.id);
    return ids;
}

}  // namespace cloverhub::hub
