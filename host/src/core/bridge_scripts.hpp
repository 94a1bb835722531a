#pragma once

#include <string_view>

// The page's view of the desktop host. Before any page script runs, the main frame gets
//   window.__CLOVERHUB_HOST__ = {
//     invoke(command: string, args?: object): Promise<unknown>,   // result, or an Error whose
//                                                                  // message is the host's text
//     listen(event: string, handler: (payload: unknown) => void): () => void,  // unsubscribe
//     platform: "linux",
//   }
// Commands are the names of host_command.cpp's catalogue ("window.minimize", "app.version",
// "notification.show" with { title, body }, "shell.open" with { url }, ...). Events are
// "deepLink.newUrl" (payload: string[]) and "window.resized" (payload: { width, height }); they
// reach only the listeners registered when they arrive. The page's Notification is replaced by
// one that forwards to the host, and target="_blank" links to web, mail and phone addresses open
// with the system's default handler.

namespace cloverhub {

/// Names shared by the injected scripts and the host's command channel.
struct BridgeNames {
    /// Isolated script world that alone can reach the host's message handler.
    static constexpr std::string_view world = "cloverhub-bridge";
    /// Name of the script message handler in that world.
    static constexpr std::string_view handler = "cloverhub";
};

/// Script run in the page's own world at document start, main frame only: defines the marker
/// object, replaces the page's notification interface and opens target="_blank" links outside.
std::string_view page_bridge_script();

/// Script run in the isolated world at document start, main frame only: relays requests from
/// the page world to the host and the host's answers back.
std::string_view relay_script();

/// Body of the function the host calls in the isolated world to deliver an event; its one
/// argument "text" is the JSON of { event, payload }.
std::string_view event_dispatch_body();

}  // namespace cloverhub
