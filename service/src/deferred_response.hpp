#pragma once

#include "api_message.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace cloverhub {

/// An answer that needs slow work first, such as hashing a password, which must not hold up the
/// one thread that serves every connection.
///
/// `work` runs on a worker thread and must not touch anything the I/O thread owns (the database,
/// the service context, the hub); `finish` then runs on the I/O thread, may use all of those,
/// and produces the response. Either may throw like any handler.
struct deferred_response {
    std::function<void()> work;
    std::function<api_response()> finish;
};

/// What a route handler returns: the response now, or work to do before it.
using route_result = std::variant<api_response, deferred_response>;

/// Builds a deferred response whose `finish` receives what `work` returned.
template <class Work, class Finish>
[[nodiscard]] deferred_response defer(Work work, Finish finish)
{
    using result = std::invoke_result_t<Work&>;
    // The two halves run on different threads, one strictly after the other: posting `finish` to
    // the I/O thread orders the hand-over, so the slot needs no lock of its own.
    auto slot = std::make_shared<std::optional<result>>();
    return {[slot, work = std::move(work)]() mutable { slot->emplace(work()); },
            [slot, finish = std::move(finish)]() mutable -> api_response { return finish(std::move(**slot)); }};
}

}  // namespace cloverhub
