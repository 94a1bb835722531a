#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cloverhub {

/// Largest command message, in bytes, that the host reads from the page.
inline constexpr std::size_t kMaxCommandMessageBytes = 64 * 1024;

/// Longest tag, in bytes, that a notification may carry back to the page when it is clicked.
inline constexpr std::size_t kMaxNotificationTagBytes = 256;

/// Every operation the page may ask of the host; anything else is refused.
enum class CommandId {
    WindowMinimize,
    WindowMaximize,
    WindowUnmaximize,
    WindowIsMaximized,
    WindowHide,
    WindowShow,
    WindowUnminimize,
    WindowSetFocus,
    WindowClose,
    WindowStartDragging,
    AppName,
    AppVersion,
    AppSetUnreadCount,
    NotificationIsPermissionGranted,
    NotificationRequestPermission,
    NotificationShow,
    DeepLinkGetCurrent,
    ShellOpen,
    ProcessExit,
    ProcessRestart,
    UpdaterCheck,
    UpdaterDownloadAndInstall,
};

/// JSON type an argument must have.
enum class ArgType { String, Integer };

/// One argument a command accepts.
struct ArgSpec {
    /// Key in the message's "args" object.
    std::string_view name;
    /// Required JSON type.
    ArgType type;
    /// Whether the argument must be present.
    bool required;
    /// Longest string accepted, in bytes; 0 leaves only the message size as the bound.
    std::size_t max_bytes = 0;
};

/// One entry of the allow-list: the wire name of a command and the arguments it takes.
struct CommandSpec {
    /// Identifier the dispatcher switches on.
    CommandId id;
    /// Name the page sends, for example "window.minimize".
    std::string_view name;
    /// Accepted arguments; any other key is refused.
    std::span<const ArgSpec> args;
};

/// A validated command, ready to run.
struct HostCommand {
    /// Which operation.
    CommandId id;
    /// The wire name, for log lines.
    std::string_view name;
    /// The arguments object, checked against the command's argument rules (an empty object when
    /// the page sent none).
    nlohmann::json args;
};

/// The whole allow-list, in a stable order.
std::span<const CommandSpec> command_catalog();

/// Looks a command up by its wire name.
std::optional<CommandSpec> find_command(std::string_view name);

/// Error text for a message from a page that is not on the host's private origin.
inline constexpr std::string_view kForeignPageError = "the page is not allowed to call the desktop host";

/// Accepts a message only from a page on the private origin (page_uri is the address of the
/// page that sent it), then parses and validates it as below.
std::expected<HostCommand, std::string> accept_command_message(std::string_view page_uri, std::string_view text);

/// Serialises a result or event payload for the page; bytes that are not UTF-8 (a launch
/// argument can carry any) become U+FFFD instead of failing.
std::string json_text(const nlohmann::json& value);

/// Parses and validates one message of the form {"command": name, "args": {...}}; the error text
/// is suitable for the page and the log.
std::expected<HostCommand, std::string> parse_command_message(std::string_view text);

}  // namespace cloverhub
