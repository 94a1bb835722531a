#include "core/command_dispatch.hpp"

#include <cstdint>
#include <optional>

#include "core/app_identity.hpp"
#include "core/build_settings.hpp"

namespace cloverhub {

namespace {

/// Answers reply with null on success or with the error's text.
OutcomeHandler settle(const ReplyPtr& reply) {
    return [reply](Outcome outcome) {
        if (outcome)
            reply->resolve(nullptr);
        else
            reply->reject(outcome.error());
    };
}

std::optional<std::string> optional_string(const nlohmann::json& args, const char* key) {
    const auto found = args.find(key);
    if (found == args.end()) return std::nullopt;
    return found->get<std::string>();
}

/// An integer argument as a count, or nothing when it is negative. JSON keeps non-negative
/// integers unsigned, so counts beyond the signed range arrive whole.
std::optional<std::uint64_t> count_of(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    const auto signed_value = value.get<std::int64_t>();
    if (signed_value < 0) return std::nullopt;
    return static_cast<std::uint64_t>(signed_value);
}

}  // namespace

void dispatch_command(const HostCommand& command, HostServices& host, const ReplyPtr& reply) {
    using enum CommandId;
    // Window requests ignore what the window manager makes of them, as every window request does.
    auto window_request = [&](void (HostServices::*request)()) {
        (host.*request)();
        reply->resolve(nullptr);
    };
    switch (command.id) {
        case WindowMinimize: return window_request(&HostServices::minimize_window);
        case WindowMaximize: return window_request(&HostServices::maximize_window);
        case WindowUnmaximize: return window_request(&HostServices::unmaximize_window);
        case WindowIsMaximized: return reply->resolve(host.window_is_maximized());
        case WindowShow: return window_request(&HostServices::show_window);
        case WindowUnminimize: return window_request(&HostServices::unminimize_window);
        case WindowSetFocus: return window_request(&HostServices::focus_window);
        case WindowHide:
            if (host.has_tray_item()) return window_request(&HostServices::hide_window);
            // The title bar's close button asks to hide the window into the tray. With no tray
            // item nothing on screen could bring it back, and the program would run on unseen,
            // so the request closes the window instead, which ends the program.
            [[fallthrough]];
        case WindowClose:
            // The answer goes first: the page that asked disappears with the window.
            reply->resolve(nullptr);
            return host.close_window();
        case WindowStartDragging: return settle(reply)(host.start_window_drag());
        case AppName: return reply->resolve(std::string(AppIdentity::name));
        case AppVersion: return reply->resolve(std::string(app_version()));
        case AppSetUnreadCount: {
            const auto count = count_of(command.args.at("count"));
            if (!count) return reply->reject(std::string(kNegativeUnreadCount));
            host.show_unread(unread_attention(*count));
            return reply->resolve(nullptr);
        }
        case NotificationIsPermissionGranted:
            return host.query_notifications([reply](bool available) { reply->resolve(available); });
        case NotificationRequestPermission:
            return host.query_notifications(
                [reply](bool available) { reply->resolve(available ? "granted" : "denied"); });
        case NotificationShow:
            return host.show_notification(command.args.at("title").get<std::string>(),
                                          command.args.value("body", std::string()),
                                          optional_string(command.args, "tag"), settle(reply));
        case DeepLinkGetCurrent: {
            const auto link = host.current_deep_link();
            return reply->resolve(link ? nlohmann::json(*link) : nlohmann::json(nullptr));
        }
        case ShellOpen: return host.open_external(command.args.at("url").get<std::string>(), settle(reply));
        case ProcessExit: {
            const auto code = command.args.value("code", std::int64_t{0});
            if (code < 0 || code > kMaxExitCode) {
                return reply->reject("process.exit: \"code\" must be 0 to " + std::to_string(kMaxExitCode));
            }
            reply->resolve(nullptr);
            return host.exit_process(static_cast<int>(code));
        }
        case ProcessRestart: return settle(reply)(host.restart_process());
        case UpdaterCheck:
            return host.check_for_update([reply](std::expected<std::optional<Release>, std::string> found) {
                if (!found) return reply->reject(found.error());
                reply->resolve(*found ? update_answer(**found, app_version()) : nlohmann::json(nullptr));
            });
        case UpdaterDownloadAndInstall: return host.download_and_install_update(settle(reply));
    }
    reply->reject(std::string(command.name) + " is not handled");
}

}  // namespace cloverhub
