#include "core/startup.hpp"

#include <pthread.h>

#include <exception>
#include <optional>
#include <ostream>

namespace cloverhub {

namespace {

struct ContextJob {
    const ContextFactory* factory;
    std::optional<std::expected<HostContext, std::string>> result;
};

void* run_context_job(void* arg) {
    auto* job = static_cast<ContextJob*>(arg);
    // An exception must not unwind out of a thread entry point; it becomes a start-up error.
    try {
        job->result = (*job->factory)();
    } catch (const std::exception& e) {
        job->result = std::unexpected(std::string("context construction threw: ") + e.what());
    } catch (...) {
        job->result = std::unexpected(std::string("context construction threw"));
    }
    return nullptr;
}

}  // namespace

std::expected<HostContext, std::string> build_context_on_thread(const ContextFactory& factory, std::size_t stack_size) {
    // std::thread cannot choose its stack size, and the context needs a known, generous one.
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return std::unexpected(std::string("cannot prepare the context thread"));
    ContextJob job{&factory, std::nullopt};
    pthread_t thread;
    int rc = pthread_attr_setstacksize(&attr, stack_size);
    if (rc == 0) rc = pthread_create(&thread, &attr, run_context_job, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) return std::unexpected("cannot create the context thread (error " + std::to_string(rc) + ")");
    pthread_join(thread, nullptr);
    if (!job.result) return std::unexpected(std::string("the context thread produced nothing"));
    return std::move(*job.result);
}

int run_host(Platform& platform, const ContextFactory& factory, const LaunchArguments& launch, std::ostream& err) {
    // The single instance comes first, so that a second launch hands over and ends before any
    // display connection, window, tray item or network request exists.
    const auto role = platform.register_single_instance(launch);
    if (!role) {
        err << "error while running Cloverhub desktop: " << role.error() << std::endl;
        return kFatalExitStatus;
    }
    if (*role == InstanceRole::HandedOver) return 0;
    // The first launch's deep link was recorded by the single-instance step. platform.build then
    // connects the notification service; the command channel that serves notifications, deep
    // links, the opener, the updater's answers and process control comes with the window; the
    // tray and the keyboard shortcuts come with the start-up hook once the window exists.
    auto context = build_context_on_thread(factory, kContextThreadStackSize);
    if (!context) {
        err << "failed to build the Cloverhub desktop context: " << context.error() << std::endl;
        return kFatalExitStatus;
    }
    if (auto built = platform.build(*context); !built) {
        err << "error while running Cloverhub desktop: " << built.error() << std::endl;
        return kFatalExitStatus;
    }
    return platform.run([&]() -> std::expected<void, std::string> {
        if (auto window = platform.create_main_window(*context); !window) {
            err << "Failed to setup app: " << window.error() << std::endl;
            return std::unexpected(window.error());
        }
        if (auto hook = platform.run_startup_hook(*context); !hook) {
            err << "Failed to setup app: " << hook.error() << std::endl;
            return std::unexpected(hook.error());
        }
        return {};
    });
}

}  // namespace cloverhub
