#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace cloverhub {

/// A request to hand an address to a program outside the host, with what the web view tells of
/// where it came from.
struct OutsideOpenRequest {
    /// The address asked for.
    std::string_view address;
    /// True when the main frame itself asked: the page's own shell.open, or a page load of the
    /// main frame. A frame of another origin is never the main frame.
    bool main_frame;
    /// True when the user's own click or key press started the request.
    bool user_gesture;
};

/// Header fields a mailto: address keeps; every other one (attach, attachment and whatever else
/// a mail program may read as a file to send along) is dropped.
inline constexpr std::string_view kMailtoFields[] = {"to", "cc", "bcc", "subject", "body", "in-reply-to"};

/// The address to give the system's default handler, or the reason (for the log and the page)
/// why it stays inside. Only http, https, mailto and tel addresses leave, and only when the main
/// frame asked or the user clicked: a frame of another origin cannot launch programs on its own.
std::expected<std::string, std::string> outside_address(const OutsideOpenRequest& request);

/// address (a mailto: address) with only the header fields of kMailtoFields, matched without
/// regard to case or percent-encoding. A ';' in a kept field is percent-encoded, since some mail
/// programs read it as a field separator.
std::string without_mailto_attachments(std::string_view address);

}  // namespace cloverhub
