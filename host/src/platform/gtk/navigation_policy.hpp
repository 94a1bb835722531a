#pragma once

#include <webkit2/webkit2.h>

namespace cloverhub::gtk {

/// Keeps the web view on the private origin: main-frame navigations and new-window requests
/// for other addresses are cancelled, and http, https, mailto and tel addresses go to the
/// system's default handler instead when the main frame asked or the user clicked (see
/// outside_open.hpp); every permission request is denied.
void install_navigation_policy(WebKitWebView* view);

}  // namespace cloverhub::gtk
