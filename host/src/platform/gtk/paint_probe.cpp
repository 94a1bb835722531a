#include "platform/gtk/paint_probe.hpp"

#include <cstdio>
#include <cstdlib>

namespace cloverhub::gtk {

namespace {

// A page marks its root element with data-page once it is the routed page; two animation
// frames after it appears the frame containing it has been painted.
constexpr const char* kProbeScript = R"js(
(function () {
  function painted() {
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { window.webkit.messageHandlers.firstPaint.postMessage(1); });
    });
  }
  function wait() {
    if (document.querySelector('[data-page]')) painted(); else requestAnimationFrame(wait);
  }
  wait();
})();
)js";

}  // namespace

void install_paint_probe_if_requested(WebKitWebView* view) {
    const char* value = std::getenv(kPaintProbeVariable);
    if (!value || value[0] != '1') return;
    auto* manager = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler(manager, "firstPaint");
    g_signal_connect(manager, "script-message-received::firstPaint",
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
                         std::printf("first-paint\n");
                         std::fflush(stdout);
                     }),
                     nullptr);
    auto* script = webkit_user_script_new(kProbeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

}  // namespace cloverhub::gtk
