#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/host_command.hpp"
#include "core/host_services.hpp"

namespace cloverhub {

/// The one answer to one command. Each edition carries it back to the page its own way; an
/// answer dropped unanswered must still reach the page as an error, so the page never waits.
class CommandReply {
public:
    virtual ~CommandReply() = default;
    /// Answers with a result; later calls do nothing.
    virtual void resolve(const nlohmann::json& value) = 0;
    /// Answers with an error whose message the page sees; later calls do nothing.
    virtual void reject(const std::string& message) = 0;
};

/// Shared so that asynchronous work can carry the answer to its callback.
using ReplyPtr = std::shared_ptr<CommandReply>;

/// Largest status process.exit accepts.
inline constexpr int kMaxExitCode = 255;

/// Error text of app.setUnreadCount for a count below zero.
inline constexpr std::string_view kNegativeUnreadCount = "app.setUnreadCount: \"count\" must not be negative";

/// Runs a validated command against the host's services and answers it through reply, now or
/// when its asynchronous work ends.
void dispatch_command(const HostCommand& command, HostServices& host, const ReplyPtr& reply);

}  // namespace cloverhub
