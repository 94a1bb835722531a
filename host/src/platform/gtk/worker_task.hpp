#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <utility>

namespace cloverhub::gtk {

/// Runs work on one of GIO's worker threads and hands its result to done on the main loop.
/// Nothing of work may touch GTK or the page; done may.
template <typename Result>
void run_on_worker(std::function<Result()> work, std::function<void(Result)> done) {
    struct Job {
        std::function<Result()> work;
        std::function<void(Result)> done;
        std::optional<Result> result;
    };
    auto* task = g_task_new(
        nullptr, nullptr,
        +[](GObject*, GAsyncResult* finished, gpointer) {
            auto* job = static_cast<Job*>(g_task_get_task_data(G_TASK(finished)));
            job->done(std::move(*job->result));
        },
        nullptr);
    g_task_set_task_data(
        task, new Job{std::move(work), std::move(done), std::nullopt},
        +[](gpointer job) { delete static_cast<Job*>(job); });
    g_task_run_in_thread(
        task, +[](GTask* running, gpointer, gpointer data, GCancellable*) {
            auto* job = static_cast<Job*>(data);
            job->result.emplace(job->work());
            g_task_return_boolean(running, TRUE);
        });
    // The running task holds its own reference until done has run.
    g_object_unref(task);
}

/// Runs call on the main loop, from any thread.
inline void post_to_main_loop(std::function<void()> call) {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(call)),
        +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace cloverhub::gtk
