/*
 * Maps each command id to a call on the window, notification or process service and answers
 * through the reply. Synchronous requests resolve at once. Notifications and shell opening get a
 * callback that settles the reply when their work ends, and settle builds that callback from a
 * void-or-error outcome. An id the switch does not return from falls through to a final rejection.
 */
#include "platform/gtk/command_dispatcher.hpp"

#include "core/app_identity.hpp"
#include "platform/gtk/opener.hpp"

namespace cloverhub::gtk {

namespace {

constexpr int kMaxExitCode = 255;
constexpr const char* kUpdatesUnavailable = "updates are not available yet in this edition";

/// Answers reply with null on success or the error's text.
auto settle(ReplyPtr reply) {
    // The lambda holds a copy of the shared reply, keeping it alive until the outcome arrives.
    return [reply](std::expected<void, std::string> outcome) {
        if (outcome) reply->resolve(nullptr);
        else reply->reject(outcome.error());
    };
}

}  // namespace

CommandDispatcher::CommandDispatcher(WindowControl& window, Notifications& notifications, ProcessControl& process,
                                     const std::optional<std::string>& current_deep_link)
    : window_(window), notifications_(notifications), process_(process), current_deep_link_(current_deep_link) {}

void CommandDispatcher::dispatch(const HostCommand& command, ReplyPtr reply) {
    using enum CommandId;
    // Window requests ignore what the window manager makes of them, as every window request does.
    auto window_request = [&](void (WindowControl::*request)()) {
        (window_.*request)();
        reply->resolve(nullptr);
    };
    switch (command.id) {
        case WindowMinimize: return window_request(&WindowControl::minimize);
        case WindowMaximize: return window_request(&WindowControl::maximize);
        case WindowUnmaximize: return window_request(&WindowControl::unmaximize);
        case WindowIsMaximized: return reply->resolve(window_.is_maximized());
        case WindowHide: return window_request(&WindowControl::hide);
        case WindowShow: return window_request(&WindowControl::show);
        case WindowUnminimize: return window_request(&WindowControl::unminimize);
        case WindowSetFocus: return window_request(&WindowControl::focus);
        case WindowClose:
            // The answer goes first: the page that asked disappears with the window.
            reply->resolve(nullptr);
            return window_.close();
        case WindowStartDragging: return settle(reply)(window_.start_dragging());
        case AppName: return reply->resolve(std::string(AppIdentity::name));
        case AppVersion: return reply->resolve(std::string(AppIdentity::version));
        case NotificationIsPermissionGranted:
            return notifications_.query_available([reply](bool available) { reply->resolve(available); });
        case NotificationRequestPermission:
            return notifications_.query_available(
                [reply](bool available) { reply->resolve(available ? "granted" : "denied"); });
        case NotificationShow:
            // at() and get() throw when title is missing or not a string; body falls back to an
            // empty string.
            return notifications_.show(command.args.at("title").get<std::string>(),
                                       command.args.value("body", std::string()), settle(reply));
        case DeepLinkGetCurrent:
            return reply->resolve(current_deep_link_ ? nlohmann::json(*current_deep_link_) : nlohmann::json(nullptr));
        case ShellOpen: return open_external(command.args.at("url").get<std::string>(), settle(reply));
        case ProcessExit: {
            // A missing code counts as 0; values outside 0 to 255, such as 256 or -1, are refused
            // instead of being passed to exit.
            const auto code = command.args.value("code", std::int64_t{0});
            if (code < 0 || code > kMaxExitCode) return reply->reject("process.exit: \"code\" must be 0 to 255");
            // The answer is given before exit is called, as with WindowClose.
            reply->resolve(nullptr);
            return process_.exit(code);
        }
        case ProcessRestart: {
            // The restart result settles the reply: null on success, its error text on failure.
            auto restarted = process_.restart();
            return settle(reply)(restarted);
        }
        case UpdaterCheck:
        case UpdaterDownloadAndInstall: return reply->reject(kUpdatesUnavailable);
    }
    // Reached for any id the switch does not return from, including values outside the listed
    // enumerators.
    reply->reject(std::string(command.name) + " is not handled");
}

}  // namespace cloverhub::gtk
