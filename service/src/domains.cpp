#include "domains.hpp"

#include "account/routes.hpp"
#include "commerce/routes.hpp"
#include "community/routes.hpp"
#include "events/routes.hpp"
#include "learning/routes.hpp"
#include "media/routes.hpp"
#include "messaging/routes.hpp"
#include "posts/routes.hpp"
#include "uploads/routes.hpp"
#include "video/routes.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cloverhub {

namespace {

struct domain {
    std::string_view name;
    void (*register_routes)(router&, const std::shared_ptr<service_context>&);
};

// Every domain lives in a folder of its own; a new one adds its folder and a line here.
constexpr std::array domains{
    domain{"account", account::register_routes},
    domain{"commerce", commerce::register_routes},
    domain{"community", community::register_routes},
    domain{"events", events::register_routes},
    domain{"learning", learning::register_routes},
    domain{"media", media::register_routes},
    domain{"messaging", messaging::register_routes},
    domain{"posts", posts::register_routes},
    domain{"uploads", uploads::register_routes},
    // Last: it finishes interrupted videos, whose owners must have registered their listeners.
    domain{"video", video::register_routes},
};

}  // namespace

void register_domain_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    for (const auto& entry : domains) {
        try {
            entry.register_routes(routes, context);
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(std::string{entry.name} + " routes: " + error.what());
        }
    }
}

}  // namespace cloverhub
