/*
 * Turns a page's text message into a validated HostCommand: the sender's origin is checked first,
 * then the size, the JSON shape, the command's name against a fixed allow-list, and each argument
 * against that command's ArgSpec list. The catalogue's spans point into static arrays, so copies
 * of CommandSpec and HostCommand can keep them. The dispatcher then switches on the id and reads
 * arguments relying on these checks having run. json_text serialises answers and event payloads on
 * the way back.
 */
#include "core/host_command.hpp"

#include <algorithm>
#include <array>

#include "core/address_policy.hpp"

namespace cloverhub {

namespace {

using enum CommandId;

constexpr std::array<ArgSpec, 0> kNoArgs{};
// Only the tag has a byte limit; title and body are bounded by the whole message's size alone.
constexpr std::array<ArgSpec, 3> kNotificationArgs{{
    {"title", ArgType::String, true},
    {"body", ArgType::String, false},
    {"tag", ArgType::String, false, kMaxNotificationTagBytes},
}};
constexpr std::array<ArgSpec, 1> kOpenArgs{{{"url", ArgType::String, true}}};
constexpr std::array<ArgSpec, 1> kExitArgs{{{"code", ArgType::Integer, false}}};
constexpr std::array<ArgSpec, 1> kUnreadArgs{{{"count", ArgType::Integer, true}}};

// One entry per CommandId, 22 of each; a CommandId left out here could never be parsed, so the
// page could not reach it.
constexpr std::array<CommandSpec, 22> kCatalog{{
    {WindowMinimize, "window.minimize", kNoArgs},
    {WindowMaximize, "window.maximize", kNoArgs},
    {WindowUnmaximize, "window.unmaximize", kNoArgs},
    {WindowIsMaximized, "window.isMaximized", kNoArgs},
    {WindowHide, "window.hide", kNoArgs},
    {WindowShow, "window.show", kNoArgs},
    {WindowUnminimize, "window.unminimize", kNoArgs},
    {WindowSetFocus, "window.setFocus", kNoArgs},
    {WindowClose, "window.close", kNoArgs},
    {WindowStartDragging, "window.startDragging", kNoArgs},
    {AppName, "app.name", kNoArgs},
    {AppVersion, "app.version", kNoArgs},
    {AppSetUnreadCount, "app.setUnreadCount", kUnreadArgs},
    {NotificationIsPermissionGranted, "notification.isPermissionGranted", kNoArgs},
    {NotificationRequestPermission, "notification.requestPermission", kNoArgs},
    {NotificationShow, "notification.show", kNotificationArgs},
    {DeepLinkGetCurrent, "deepLink.getCurrent", kNoArgs},
    {ShellOpen, "shell.open", kOpenArgs},
    {ProcessExit, "process.exit", kExitArgs},
    {ProcessRestart, "process.restart", kNoArgs},
    {UpdaterCheck, "updater.check", kNoArgs},
    {UpdaterDownloadAndInstall, "updater.downloadAndInstall", kNoArgs},
}};

bool has_type(const nlohmann::json& value, ArgType type) {
    switch (type) {
        case ArgType::String: return value.is_string();
        // JSON integers pass whether stored signed or unsigned; a number written with a fraction
        // or exponent, such as 3.0, is a float and fails.
        case ArgType::Integer: return value.is_number_integer();
    }
    return false;
}

const char* type_name(ArgType type) { return type == ArgType::String ? "a string" : "an integer"; }

// Key checks run before presence checks, so an unknown or mistyped key is reported ahead of a
// missing required one; keys come in sorted order, so with several bad keys the alphabetically
// first is named.
std::expected<void, std::string> check_args(const CommandSpec& spec, const nlohmann::json& args) {
    for (const auto& [key, value] : args.items()) {
        const auto known = std::ranges::find(spec.args, key, &ArgSpec::name);
        if (known == spec.args.end()) {
            return std::unexpected(std::string(spec.name) + " does not take the argument \"" + key + "\"");
        }
        if (!has_type(value, known->type)) {
            return std::unexpected(std::string(spec.name) + ": \"" + key + "\" must be " + type_name(known->type));
        }
        // With a tag of 300 bytes the answer reads: notification.show: "tag" is longer than 256
        // bytes.
        if (known->max_bytes != 0 && value.is_string() &&
            value.get_ref<const std::string&>().size() > known->max_bytes) {
            return std::unexpected(std::string(spec.name) + ": \"" + key + "\" is longer than " +
                                   std::to_string(known->max_bytes) + " bytes");
        }
    }
    for (const auto& arg : spec.args) {
        if (arg.required && !args.contains(arg.name)) {
            return std::unexpected(std::string(spec.name) + " needs the argument \"" + std::string(arg.name) + "\"");
        }
    }
    return {};
}

}  // namespace

std::span<const CommandSpec> command_catalog() { return kCatalog; }

std::optional<CommandSpec> find_command(std::string_view name) {
    const auto found = std::ranges::find(kCatalog, name, &CommandSpec::name);
    if (found == kCatalog.end()) return std::nullopt;
    return *found;
}

std::expected<HostCommand, std::string> parse_command_message(std::string_view text) {
    // The size is checked before parsing, so an oversize message is never parsed.
    if (text.size() > kMaxCommandMessageBytes) {
        return std::unexpected("message too large (" + std::to_string(text.size()) + " bytes, limit " +
                               std::to_string(kMaxCommandMessageBytes) + ")");
    }
    // Parsing without exceptions keeps a malformed message an ordinary error.
    auto message = nlohmann::json::parse(text, nullptr, false);
    if (message.is_discarded()) return std::unexpected(std::string("message is not valid JSON"));
    if (!message.is_object()) return std::unexpected(std::string("message must be a JSON object"));
    const auto command = message.find("command");
    if (command == message.end() || !command->is_string()) {
        return std::unexpected(std::string("message has no \"command\" string"));
    }
    // Any top-level member besides "command" and "args" refuses the whole message, before the
    // command name is looked up.
    for (const auto& [key, value] : message.items()) {
        if (key != "command" && key != "args") return std::unexpected("message has an unknown member \"" + key + "\"");
    }
    const auto name = command->get<std::string>();
    const auto spec = find_command(name);
    if (!spec) return std::unexpected("command not allowed: " + name);

    nlohmann::json args = nlohmann::json::object();
    // An "args" of null counts as absent, so {"command":"app.name","args":null} yields an empty
    // arguments object.
    if (const auto given = message.find("args"); given != message.end() && !given->is_null()) {
        if (!given->is_object()) return std::unexpected(name + ": \"args\" must be an object");
        args = *given;
    }
    if (auto checked = check_args(*spec, args); !checked) return std::unexpected(checked.error());
    return HostCommand{spec->id, spec->name, std::move(args)};
}

std::string json_text(const nlohmann::json& value) {
    // An indent of -1 gives compact single-line text.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::expected<HostCommand, std::string> accept_command_message(std::string_view page_uri, std::string_view text) {
    // The origin is checked before the text is even measured, so a foreign page only ever gets
    // kForeignPageError, never a parse error.
    if (!is_private_origin(page_uri)) return std::unexpected(std::string(kForeignPageError));
    return parse_command_message(text);
}

}  // namespace cloverhub
