/*
 * Connects a page to the host in both directions. The constructor registers a reply-capable
 * message handler in an isolated script world, connects on_message to it, and injects two
 * document-start scripts into the top frame: one in the page's world and a relay in the isolated
 * world. on_message checks each message against the attached view's current URI, wraps the WebKit
 * reply in a WebKitCommandReply and hands both to the dispatcher. emit runs the event dispatch
 * function in the isolated world, and attach has to be called before page checks or events can see
 * a view.
 */
#include "platform/gtk/command_channel.hpp"

#include <string>
#include <utility>

#include "core/address_policy.hpp"
#include "core/bridge_scripts.hpp"

namespace cloverhub::gtk {

namespace {

// Held as std::string for the NUL-terminated names the WebKit C API takes.
const std::string kWorld(BridgeNames::world);
const std::string kHandler(BridgeNames::handler);

void add_script(WebKitUserContentManager* manager, std::string_view source, const char* world) {
    const std::string text(source);
    auto* script =
        world ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
              : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

}  // namespace

WebKitCommandReply::WebKitCommandReply(WebKitScriptMessageReply* reply, JSCContext* context, std::string command)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(JSC_CONTEXT(g_object_ref(context))),
      command_(std::move(command)) {}

// resolve and reject set reply_ to null, so this answers only a reply that was dropped without
// being settled.
WebKitCommandReply::~WebKitCommandReply() { reject("the desktop host dropped " + command_); }

void WebKitCommandReply::resolve(const nlohmann::json& value) {
    if (!reply_) return;
    const std::string text = json_text(value);
    // The value is rebuilt from its JSON text inside the page's JavaScript context, so the page
    // receives a JavaScript value rather than a string.
    GObjectPtr<JSCValue> result(jsc_value_new_from_json(context_.get(), text.c_str()));
    webkit_script_message_reply_return_value(reply_, result.get());
    webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
}

void WebKitCommandReply::reject(const std::string& message) {
    if (!reply_) return;
    webkit_script_message_reply_return_error_message(reply_, message.c_str());
    webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
}

CommandChannel::CommandChannel(WebKitUserContentManager* manager, Dispatcher dispatcher)
    : manager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager))), dispatcher_(std::move(dispatcher)) {
    // The handler lives in an isolated world that only our relay script enters, and that script
    // runs in the main frame alone; a frame of another origin therefore has no way to reach it.
    webkit_user_content_manager_register_script_message_handler_with_reply(manager_.get(), kHandler.c_str(),
                                                                           kWorld.c_str());
    // The detailed signal name limits the callback to messages for this handler; this object is
    // the user data, which the destructor disconnects by.
    g_signal_connect(manager_.get(), ("script-message-with-reply-received::" + kHandler).c_str(),
                     G_CALLBACK(on_message), this);
    add_script(manager_.get(), page_bridge_script(), nullptr);
    add_script(manager_.get(), relay_script(), kWorld.c_str());
}

CommandChannel::~CommandChannel() {
    // The manager is our own reference, so it is still alive here even when the window and its
    // web view went first.
    g_signal_handlers_disconnect_by_data(manager_.get(), this);
    // Removing the weak pointer keeps GObject from writing null into a freed channel if the view
    // is destroyed later.
    if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void CommandChannel::attach(WebKitWebView* view) {
    if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    view_ = view;
    // The view goes with the window; events sent after that find no page instead of a freed one.
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

gboolean CommandChannel::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self) {
    auto* channel = static_cast<CommandChannel*>(self);
    // With no view attached, or the view already gone, the check below receives an empty URI.
    const char* page = channel->view_ ? webkit_web_view_get_uri(channel->view_) : nullptr;
    if (!jsc_value_is_string(value)) {
        g_printerr("[command-channel] refused a message that is not text\n");
        webkit_script_message_reply_return_error_message(reply, "message must be JSON text");
        return TRUE;
    }
    const GMallocPtr<char> text(jsc_value_to_string(value));
    auto command = accept_command_message(page ? page : "", text ? text.get() : "");
    if (!command) {
        g_printerr("[command-channel] refused a message from %s: %s\n", page ? page : "no page",
                   command.error().c_str());
        webkit_script_message_reply_return_error_message(reply, command.error().c_str());
        return TRUE;
    }
    // The reply is shared so asynchronous work can hold on to it; when the last copy goes
    // unsettled, its destructor answers with an error.
    auto answer = std::make_shared<WebKitCommandReply>(reply, jsc_value_get_context(value), std::string(command->name));
    // A callback from WebKit must not let an exception escape into C.
    try {
        channel->dispatcher_(*command, answer);
    } catch (const std::exception& e) {
        g_printerr("[command-channel] %s failed: %s\n", command->name.data(), e.what());
        // reject does nothing if the dispatcher settled the reply before it threw.
        answer->reject(std::string(command->name) + " failed: " + e.what());
    }
    return TRUE;
}

void CommandChannel::emit(const std::string& event, const nlohmann::json& payload) {
    if (!view_) return;
    const char* page = webkit_web_view_get_uri(view_);
    // Events reach only a page whose URI is_private_origin accepts, so a view that navigated
    // elsewhere receives none.
    if (!page || !is_private_origin(page)) return;
    const std::string text = json_text({{"event", event}, {"payload", payload}});
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "text", "s", text.c_str());
    // The JSON travels as an argument named text instead of being spliced into the script source;
    // with no callback, the result and any error are dropped.
    webkit_web_view_call_async_javascript_function(
        view_, event_dispatch_body().data(), static_cast<gssize>(event_dispatch_body().size()),
        g_variant_dict_end(&arguments), kWorld.c_str(), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace cloverhub::gtk
