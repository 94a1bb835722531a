#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/host_command.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

/// The one answer to one invocation. Dropping it unanswered answers with an error, so the page
/// never waits forever.
class CommandReply {
public:
    CommandReply(WebKitScriptMessageReply* reply, JSCContext* context, std::string command);
    ~CommandReply();
    CommandReply(const CommandReply&) = delete;
    CommandReply& operator=(const CommandReply&) = delete;

    /// Answers with a result; later calls do nothing.
    void resolve(const nlohmann::json& value);
    /// Answers with an error whose message the page sees; later calls do nothing.
    void reject(const std::string& message);

private:
    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> context_;
    std::string command_;
};

/// Shared so that asynchronous work can carry the answer to its callback.
using ReplyPtr = std::shared_ptr<CommandReply>;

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
