#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <iosfwd>
#include <string>

#include "core/platform.hpp"

namespace cloverhub {

/// Exit status of every start-up failure.
inline constexpr int kFatalExitStatus = 101;

/// Stack size of the thread that builds the host context.
inline constexpr std::size_t kContextThreadStackSize = std::size_t{8} * 1024 * 1024;

/// Builds the host context; runs on the context thread.
using ContextFactory = std::function<std::expected<HostContext, std::string>()>;

/// Runs factory on a new thread with the given stack size and waits for it.
std::expected<HostContext, std::string> build_context_on_thread(const ContextFactory& factory, std::size_t stack_size);

/// The host context over the assets and icons compiled into this executable.
std::expected<HostContext, std::string> make_embedded_context();

/// The whole start-up sequence; returns the process exit status. Fatal messages go to err.
int run_host(Platform& platform, const ContextFactory& factory, const LaunchArguments& launch, std::ostream& err);

}  // namespace cloverhub
