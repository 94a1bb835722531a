#include "platform/gtk/navigation_policy.hpp"

#include <string>

#include "core/address_policy.hpp"
#include "platform/gtk/opener.hpp"

namespace cloverhub::gtk {

namespace {

WebKitNavigationAction* action_of(WebKitPolicyDecision* decision) {
    return webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
}

std::string request_uri(WebKitNavigationAction* action) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return uri ? uri : "";
}

void send_outside(const std::string& uri, bool main_frame, bool user_gesture) {
    open_outside({.address = uri, .main_frame = main_frame, .user_gesture = user_gesture}, [](Outcome) {});
}

bool is_web_address(const std::string& uri) {
    const auto origin = parse_uri_origin(uri);
    return origin && (origin->scheme == "http" || origin->scheme == "https");
}

/// Cancels decision unless uri is the host's own; hands openable addresses on when the request
/// may send them outside.
void refuse_foreign(WebKitPolicyDecision* decision, const std::string& uri, bool main_frame, bool user_gesture,
                    const char* what) {
    switch (classify_navigation(uri)) {
        case NavigationVerdict::Allow: webkit_policy_decision_use(decision); return;
        case NavigationVerdict::OpenExternally: send_outside(uri, main_frame, user_gesture); break;
        case NavigationVerdict::Drop: g_printerr("[navigation] dropped %s to %s\n", what, uri.c_str()); break;
    }
    webkit_policy_decision_ignore(decision);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
            auto* action = action_of(decision);
            const std::string uri = request_uri(action);
            // The one window never gets a sibling: even the host's own pages open nowhere. Which
            // frame asked is not told, so only the user's click sends the address outside.
            if (is_external_address(uri))
                send_outside(uri, false, webkit_navigation_action_is_user_gesture(action));
            else
                g_printerr("[navigation] dropped a new window for %s\n", uri.c_str());
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            auto* action = action_of(decision);
            const std::string uri = request_uri(action);
            const bool clicked = webkit_navigation_action_is_user_gesture(action);
            // This decision does not say which frame navigates. A web address the user clicked
            // goes outside now; any other web load may be a frame showing its own page (a video
            // embed) and is decided by the response check below, once the frame is known. Other
            // addresses (mailto, tel) have no response: they leave only on the user's click.
            const bool link_click =
                clicked && webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
            if (classify_navigation(uri) == NavigationVerdict::OpenExternally && is_web_address(uri) && !link_click) {
                webkit_policy_decision_use(decision);
                return TRUE;
            }
            refuse_foreign(decision, uri, false, clicked, "a navigation");
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
            const std::string uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
            // The host's own responses keep WebKit's default handling (display or download).
            if (classify_navigation(uri) == NavigationVerdict::Allow) return FALSE;
            refuse_foreign(decision, uri, true, false, "a page load");
            return TRUE;
        }
        default: return FALSE;
    }
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    // New windows were already refused by the policy above; this is the second lock.
    return nullptr;
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    // The page's notification interface is the host's own, so a request reaching WebKit comes
    // from elsewhere; like every other kind it is denied.
    webkit_permission_request_deny(request);
    return TRUE;
}

}  // namespace

void install_navigation_policy(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace cloverhub::gtk
