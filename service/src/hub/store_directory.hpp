#pragma once

#include "hub/hub_dispatcher.hpp"
#include "service_context.hpp"

namespace cloverhub::hub {

/// Answers the hub's access questions from the service's database.
class store_directory final : public hub_directory {
public:
    /// Reads from the context, which must outlive the directory.
    explicit store_directory(service_context& context) : context_(context) {}

    std::vector<bool> readers(group_kind kind, std::string_view id, const std::vector<std::string>& user_ids) override;
    std::string first_name(std::string_view user_id) override;
    std::vector<std::string> communities_of(std::string_view user_id) override;
    bool session_active(std::string_view session_id, std::string_view user_id) override;

private:
    service_context& context_;
};

}  // namespace cloverhub::hub
