#pragma once

#include "api_message.hpp"
#include "events/event_store.hpp"
#include "service_context.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cloverhub::api {

/// A new event and the starts of its occurrences (one for an event that does not repeat).
struct new_event {
    store::event_fields fields;
    std::vector<std::int64_t> starts;
};

/// Reads an event creation body. Throws api_error 400 with the editor's own messages, or 413
/// when the description is over its limit.
[[nodiscard]] new_event read_new_event(service_context& context, const api_request& request,
                                       std::string_view community_id);

/// An event update and whether it reaches the whole series.
struct event_change {
    store::event_fields fields;
    bool whole_series = false;
};

/// Reads an event update body over the current occurrence; members left out stay as they are.
[[nodiscard]] event_change read_event_change(service_context& context, const api_request& request,
                                             const store::event_record& current);

/// Reads the scope of a change or a deletion: "single" (the default) or "series".
[[nodiscard]] bool whole_series(const std::optional<std::string>& scope);

}  // namespace cloverhub::api
