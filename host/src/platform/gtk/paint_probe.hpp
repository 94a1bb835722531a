#pragma once

#include <webkit2/webkit2.h>

namespace cloverhub::gtk {

/// Name of the environment variable that turns the first-paint probe on for benchmarks.
inline constexpr const char* kPaintProbeVariable = "CLOVERHUB_PAINT_PROBE";

/// When the probe is on, prints "first-paint" on stdout once the client's first page has
/// rendered and been painted; the benchmark measures the time until that line.
void install_paint_probe_if_requested(WebKitWebView* view);

}  // namespace cloverhub::gtk
