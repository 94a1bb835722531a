#pragma once

#include "core/host_services.hpp"
#include "core/outside_open.hpp"

namespace cloverhub::gtk {

/// Hands the address of request to the system's default handler when outside_address allows it
/// (with a mailto: address's attachment fields removed); otherwise logs and refuses it without
/// handing anything on.
void open_outside(const OutsideOpenRequest& request, OutcomeHandler done);

}  // namespace cloverhub::gtk
