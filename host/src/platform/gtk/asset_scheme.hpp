#pragma once

#include <webkit2/webkit2.h>

#include "core/asset_table.hpp"

namespace cloverhub::gtk {

/// Serves the asset table to web views of this context through the private scheme, and
/// marks that scheme secure and CORS-enabled so that storage and fetch work on it.
void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets);

}  // namespace cloverhub::gtk
