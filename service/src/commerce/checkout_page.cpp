/*
 * Renders a session's checkout page and handles its two form posts; the session id in the path is
 * the only key. show reads the session through path_session and chooses a notice or the page from
 * its status and expiry. pay and cancel read the session the same way and finish with a 303
 * redirect to one of its return addresses. pay builds and signs the paid event itself and runs it
 * through handle_event, the same function the webhook uses. Text taken from sessions and
 * communities passes through escaped before it enters the HTML.
 */
#include "commerce/checkout_provider.hpp"
#include "commerce/checkout_signature.hpp"
#include "commerce/checkout_store.hpp"
#include "commerce/routes.hpp"
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "community/community_store.hpp"

#include <array>
#include <cstdio>

// The provider's hosted checkout page, as this service plays it: what is bought and for how
// much, with "Pay" and "Cancel". Paying sends the provider's signed event to the service's own
// event handler, exactly as the provider would, and then returns the buyer to the client.
namespace cloverhub::api {

namespace {

using provider_ptr = std::shared_ptr<const commerce::checkout_provider>;

// Replaces the five HTML-special characters with entities, so `Tom & "Jo"` becomes `Tom &amp;
// &quot;Jo&quot;`. The reserve covers only the input size, because the output can grow.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string money_text(std::int64_t cents)
{
    // %02lld pads the cents, so 1999 prints "$19.99" and 5 prints "$0.05". Thirty-two characters
    // hold any 64-bit amount in this form.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "$%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text.data();
}

// The title is escaped here, but body_html goes in as given, so callers must escape anything in it
// that came from data.
api_response html_page(unsigned status, std::string_view title, const std::string& body_html)
{
    api_response response;
    response.status = status;
    response.set_header("Content-Type", "text/html; charset=utf-8");
    // no-store keeps a page whose content depends on the session's current status out of caches,
    // so a later visit shows that status rather than a stale one.
    response.set_header("Cache-Control", "no-store");
    // The page runs no script and may not be framed, so nobody can lay it under a decoy and
    // trick a press of "Pay"; its forms go here or, by the redirect, to the desktop client.
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self' cloverhub:; "
                        "frame-ancestors 'none'");
    response.set_header("X-Frame-Options", "DENY");
    response.set_header("Referrer-Policy", "no-referrer");
    response.body =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
        escaped(title) +
        "</title><style>body{font-family:system-ui,sans-serif;background:#f4f5f7;color:#1a1a2e;"
        "display:flex;justify-content:center;padding:48px 16px}main{background:#fff;border-radius:12px;"
        "padding:32px;max-width:420px;width:100%;box-shadow:0 2px 12px rgba(0,0,0,.08)}"
        "h1{font-size:1.4rem;margin:0 0 4px}.price{font-size:2rem;font-weight:700;margin:16px 0}"
        ".actions{display:flex;gap:12px;margin-top:24px}button{font:inherit;padding:10px 20px;"
        "border-radius:8px;border:1px solid #4752c4;cursor:pointer}.pay{background:#4752c4;color:#fff}"
        ".cancel{background:#fff;color:#4752c4}form{margin:0}</style></head><body><main>" +
        body_html + "</main></body></html>\n";
    return response;
}

api_response notice(unsigned status, std::string_view heading, std::string_view text)
{
    return html_page(status, heading, "<h1>" + escaped(heading) + "</h1><p>" + escaped(text) + "</p>");
}

api_response redirect(std::string_view to)
{
    api_response response;
    // A 303 makes the browser follow with a GET, so the posted Pay or Cancel form is not
    // resubmitted to the return address.
    response.status = 303;
    response.set_header("Location", std::string{to});
    response.set_header("Cache-Control", "no-store");
    return response;
}

std::optional<store::checkout_session_record> path_session(service_context& context, const route_context& route)
{
    // An id that fails to decode is treated as a missing session rather than as an error.
    const auto id = decode_segment(route.params.at("sessionId"));
    return id ? store::checkout_store{context.db()}.find(*id) : std::nullopt;
}

bool expired(service_context& context, const store::checkout_session_record& session)
{
    // Expiry is worked out at read time and never stored. Only an open session past expires_at
    // counts as expired, and its stored status stays "open".
    return session.status == "open" && context.now_ms() >= session.expires_at;
}

std::string price_line(const store::checkout_session_record& session)
{
    auto line = money_text(session.amount_cents);
    // Only plan sessions carry an interval, and any value other than "year" reads as monthly. For
    // example, 999 cents with "year" shows "$9.99 / year".
    if (session.billing_interval) line += session.billing_interval == "year" ? " / year" : " / month";
    return line;
}

api_response show(service_context& context, const route_context& route)
{
    const auto session = path_session(context, route);
    // The order matters: a paid or canceled session shows its outcome even after its expiry time,
    // and only an open one can expire.
    if (!session) return notice(404, "Checkout not found", "This checkout does not exist.");
    if (session->status == "paid") return notice(200, "Payment complete", "This checkout has been paid.");
    if (session->status == "canceled") return notice(200, "Checkout canceled", "This checkout was canceled.");
    if (expired(context, *session)) {
        return notice(410, "Checkout expired", "This checkout has expired. Start again from the community.");
    }
    const auto community = store::community_store{context.db()}.find(session->community_id);
    // A session whose community can no longer be found still renders, under the fallback name.
    const auto community_name = community ? community->name : std::string{"Cloverhub"};
    std::string trial;
    if (session->trial_days > 0) {
        trial = "<p>" + std::to_string(session->trial_days) +
                "-day free trial: nothing is charged until the trial ends.</p>";
    }
    // The id is escaped for the form actions, which post to "/checkout/<id>/pay" and
    // "/checkout/<id>/cancel".
    const auto action = "/checkout/" + escaped(session->id);
    return html_page(200, "Checkout - " + community_name,
                     "<p>" + escaped(community_name) + "</p><h1>" + escaped(session->title) +
                         "</h1><p class=\"price\">" + escaped(price_line(*session)) + "</p>" + trial +
                         "<div class=\"actions\"><form method=\"post\" action=\"" + action +
                         "/pay\"><button class=\"pay\" type=\"submit\">Pay</button></form>"
                         "<form method=\"post\" action=\"" +
                         action + "/cancel\"><button class=\"cancel\" type=\"submit\">Cancel</button></form></div>");
}

api_response pay(service_context& context, const commerce::checkout_provider& provider, const route_context& route)
{
    const auto session = path_session(context, route);
    if (!session) return notice(404, "Checkout not found", "This checkout does not exist.");
    // Pressing Pay again on a paid or canceled session just sends the buyer to the address for
    // that outcome.
    if (session->status == "paid") return redirect(session->success_url);
    if (session->status == "canceled") return redirect(session->cancel_url);
    if (expired(context, *session)) {
        return notice(410, "Checkout expired", "This checkout has expired. Start again from the community.");
    }
    // The event is built and signed with the provider's secret here, then checked by handle_event
    // exactly as if it had arrived at the webhook. A repeat press therefore records nothing more
    // for a session already paid.
    const auto event = commerce::paid_event(session->id);
    try {
        commerce::handle_event(context, provider, event, commerce::sign_event(provider.secret(), event));
    } catch (const api_error& refused) {
        // A refusal from handle_event or from fulfilment is shown as a page with its status and
        // message, and the buyer is not redirected.
        return notice(refused.status(), "Payment not taken", refused.message());
    }
    // Reached both when the payment was recorded and when handle_event reports it as already
    // handled.
    return redirect(session->success_url);
}

api_response cancel(service_context& context, const route_context& route)
{
    const auto session = path_session(context, route);
    if (!session) return notice(404, "Checkout not found", "This checkout does not exist.");
    // A paid session is never canceled. For any other session, close changes only an open row. An
    // expired but still open session therefore becomes canceled, an already canceled one is left
    // alone, and the buyer goes to the cancel address either way.
    if (session->status == "paid") return redirect(session->success_url);
    store::checkout_store{context.db()}.close(session->id, "canceled");
    return redirect(session->cancel_url);
}

}  // namespace

void add_checkout_page_routes(router& routes, const std::shared_ptr<service_context>& context,
                              const provider_ptr& provider)
{
    routes.add("GET", "/checkout/{sessionId}", [context](const route_context& route) { return show(*context, route); });
    routes.add("POST", "/checkout/{sessionId}/pay",
               [context, provider](const route_context& route) { return pay(*context, *provider, route); });
    routes.add("POST", "/checkout/{sessionId}/cancel",
               [context](const route_context& route) { return cancel(*context, route); });
}

}  // namespace cloverhub::api
