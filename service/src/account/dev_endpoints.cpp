/*
 * Serves a development-only endpoint that returns, as JSON, the newest e-mail queued in the outbox
 * for an address. add_dev_routes registers the route only when the dev_mail option is set. The
 * handler refuses any client that is not on loopback before it reads the outbox, so the reset
 * links it exposes stay on the local machine.
 */
#include "account/outbox_store.hpp"
#include "account/routes.hpp"
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "common/views.hpp"

#include <algorithm>
#include <cctype>

namespace cloverhub::api {

namespace {

// The outbox holds live reset links, so it is readable only from this machine,
// even when the service listens on other addresses.
api_response latest_mail(service_context& context, const route_context& route)
{
    if (!from_loopback(route.request)) {
        throw api_error{403, "The development mail endpoint only answers loopback clients."};
    }
    // A missing parameter becomes "", so an absent address and an empty one both answer 400.
    auto email = query_parameter(route.request, "email").value_or("");
    if (email.empty()) {
        throw api_error{400, "The query parameter 'email' is required."};
    }
    std::ranges::transform(email, email.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto mail = store::outbox_store{context.db()}.latest_for(email);
    if (!mail) {
        throw api_error{404, "No mail for this address."};
    }
    return json_response(200, {{"success", true},
                               {"mail",
                                {{"to", mail->recipient},
                                 {"kind", mail->purpose},
                                 {"subject", mail->subject},
                                 {"body", mail->body},
                                 {"link", mail->link ? nlohmann::json(*mail->link) : nlohmann::json(nullptr)},
                                 {"createdAt", iso_time(mail->created_at)}}}});
}

}  // namespace

void add_dev_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    // With the option off, the route is never registered at all.
    if (!context->options().dev_mail) {
        return;
    }
    // The lambda holds its own copy of the shared_ptr, which keeps the context alive for as long
    // as the router keeps the handler.
    routes.add("GET", "/api/dev/mail", [context](const route_context& route) { return latest_mail(*context, route); });
}

}  // namespace cloverhub::api
