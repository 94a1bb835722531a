#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/command_dispatch.hpp"
#include "core/host_command.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

/// The answer to one invocation through WebKit's script message reply. Dropping it unanswered
/// answers with an error, so the page never waits forever.
class WebKitCommandReply final : public CommandReply {
public:
    WebKitCommandReply(WebKitScriptMessageReply* reply, JSCContext* context, std::string command);
    ~WebKitCommandReply() override;
    WebKitCommandReply(const WebKitCommandReply&) = delete;
    WebKitCommandReply& operator=(const WebKitCommandReply&) = delete;

    void resolve(const nlohmann::json& value) override;
    void reject(const std::string& message) override;

private:
    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> context_;
    std::string command_;
};

/// The page-to-host command channel of one web view: injects the bridge scripts, receives
/// invocations through WebKit's script message handler with reply, refuses every message whose
/// page is not on the private origin or that fails validation, and delivers host events.
class CommandChannel {
public:
    /// Runs a validated command; must answer through the reply, now or later.
    using Dispatcher = std::function<void(const HostCommand&, ReplyPtr)>;

    CommandChannel(WebKitUserContentManager* manager, Dispatcher dispatcher);
    ~CommandChannel();
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    /// The web view whose page is checked and receives events; set once it exists. The view is
    /// not kept alive: once it is gone, messages find no page and events go nowhere.
    void attach(WebKitWebView* view);

    /// Sends an event to the listeners the page has registered now; nothing is queued.
    void emit(const std::string& event, const nlohmann::json& payload);

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self);

    GObjectPtr<WebKitUserContentManager> manager_;
    Dispatcher dispatcher_;
    WebKitWebView* view_ = nullptr;
};

}  // namespace cloverhub::gtk
