/*
 * Lets a WebDriver session drive the host's single web view. allow_automation enables automation
 * on the context and, whenever a session starts, sets the application's name and version on it and
 * answers its create-web-view requests with the view passed in here.
 */
#include "platform/gtk/automation.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_identity.hpp"
#include "core/build_settings.hpp"

namespace cloverhub::gtk {

namespace {

WebKitWebView* existing_view(WebKitAutomationSession*, gpointer view) {
    // The session drives the one existing view; the host never opens a second.
    return WEBKIT_WEB_VIEW(view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
    static const std::string name(AppIdentity::name), version(app_version());
    unsigned major = 0, minor = 0, micro = 0;
    // Parts of the version that do not parse stay 0, so "2.5" is reported as 2.5.0.
    std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    auto* info = webkit_application_info_new();
    webkit_application_info_set_name(info, name.c_str());
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(existing_view), view);
}

}  // namespace

bool automation_requested() {
    const char* value = std::getenv(kAutomationVariable);
    return value && std::strcmp(value, "1") == 0;
}

void allow_automation(WebKitWebContext* context, WebKitWebView* view) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
}

}  // namespace cloverhub::gtk
