#pragma once

#include <optional>
#include <string>

#include "core/host_command.hpp"
#include "platform/gtk/command_channel.hpp"
#include "platform/gtk/notifications.hpp"
#include "platform/gtk/process_control.hpp"
#include "platform/gtk/window_control.hpp"

namespace cloverhub::gtk {

/// Runs the commands of the allow-list against the host's services.
class CommandDispatcher {
public:
    /// current_deep_link is read at call time, so later updates are seen.
    CommandDispatcher(WindowControl& window, Notifications& notifications, ProcessControl& process,
                      const std::optional<std::string>& current_deep_link);

    /// Answers command through reply, now or when its asynchronous work ends.
    void dispatch(const HostCommand& command, ReplyPtr reply);

private:
    WindowControl& window_;
    Notifications& notifications_;
    ProcessControl& process_;
    const std::optional<std::string>& current_deep_link_;
};

}  // namespace cloverhub::gtk
