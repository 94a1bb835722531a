#pragma once

#include <expected>
#include <functional>
#include <string>

namespace cloverhub::gtk {

/// Receives the outcome of an open request.
using OpenedHandler = std::function<void(std::expected<void, std::string>)>;

/// Opens an http, https, mailto or tel address with the system's default handler; any other
/// address is refused without being handed on.
void open_external(const std::string& address, OpenedHandler done);

}  // namespace cloverhub::gtk
