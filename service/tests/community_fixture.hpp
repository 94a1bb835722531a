#pragma once

#include "api_fixture.hpp"
#include "event_recorder.hpp"

#include <memory>
#include <string>

namespace cloverhub::testing {

/// A community owned by `owner_` with a free member `member_`, a paid member `paid_` and one paid
/// plan, "plan-gold", and `outsider_`, who belongs nowhere; every event the handlers announce is
/// recorded.
class community_server : public api_server {
protected:
    /// A signed-in account: its access token and user id.
    struct user {
        std::string token;
        std::string id;
    };

    /// Names the community and the outsider that SetUp creates.
    community_server(std::string community_name, std::string outsider_email, std::string outsider_name);

    void SetUp() override;

    /// Registers an account with the given first name and returns its token and id.
    user signed_in(const std::string& email, const std::string& first_name);

    /// Creates an active, free room as the owner and returns the path of its messages.
    std::string add_room_messages(const std::string& name);

    user owner_, member_, paid_, outsider_;
    std::string community_;
    std::shared_ptr<event_recorder> events_;

private:
    std::string community_name_;
    std::string outsider_email_;
    std::string outsider_name_;
};

}  // namespace cloverhub::testing
