#pragma once

#include <webkit2/webkit2.h>

namespace cloverhub::gtk {

/// Name of the environment variable that must be "1" for the host to accept WebDriver
/// automation; tests set it, nothing else does.
inline constexpr const char* kAutomationVariable = "CLOVERHUB_ALLOW_AUTOMATION";

/// True when this process was asked to accept automation.
bool automation_requested();

/// Lets a WebDriver session drive the given web view; call only when automation_requested().
void allow_automation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace cloverhub::gtk
