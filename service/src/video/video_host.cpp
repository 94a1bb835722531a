/*
 * Keeps a process-wide map from subject kind to listener function, guarded by a mutex, and tells
 * the listener of a video's kind each time that video changes state. open_upload stores a new
 * video under the digest of a fresh token and hands back the token only inside the upload address.
 * begin_processing notifies at once and schedules make_ready after the processing delay.
 * make_ready marks the row ready, rereads it and notifies again. finish_interrupted runs
 * make_ready for every video left processing, so listeners must be registered before it is called.
 */
#include "video/video_host.hpp"

#include "security/random.hpp"
#include "video/video_limits.hpp"

#include <map>
#include <mutex>

namespace cloverhub::video {

namespace {

// Listeners are plain functions registered while routes are set up; several services in one
// process (as in tests) register the same ones.
struct listener_registry {
    std::mutex lock;
    std::map<std::string, state_listener, std::less<>> by_kind;
};

// A function-local static is built on first use, so registrations made during other static setup
// still find the registry.
listener_registry& listeners()
{
    static listener_registry registry;
    return registry;
}

void notify(service_context& context, const store::video_record& video)
{
    // The listener is copied out under the lock and called after it is released, so a listener may
    // itself call on_state_change without deadlocking on the non-recursive mutex.
    state_listener listener = nullptr;
    {
        auto& registry = listeners();
        const std::scoped_lock guard{registry.lock};
        // The transparent comparator lets find take the kind without building a string; a kind
        // with no listener is skipped silently.
        if (const auto found = registry.by_kind.find(video.subject_kind); found != registry.by_kind.end()) {
            listener = found->second;
        }
    }
    if (listener != nullptr) listener(context, video);
}

void make_ready(service_context& context, std::string_view video_id)
{
    store::video_store videos{context.db()};
    videos.mark_ready(video_id);
    // The row is reread so the listener sees the ready state; if the row is gone, nobody is told.
    if (const auto ready = videos.find(video_id)) notify(context, *ready);
}

}  // namespace

void on_state_change(std::string_view subject_kind, state_listener listener)
{
    auto& registry = listeners();
    const std::scoped_lock guard{registry.lock};
    // A later registration for the same kind replaces the earlier listener.
    registry.by_kind.insert_or_assign(std::string{subject_kind}, listener);
}

opened_upload open_upload(service_context& context, std::string_view owner_id, std::string_view subject_kind,
                          std::string_view subject_id)
{
    // The plain token appears only in the returned address; the store keeps its digest.
    const auto token = security::new_token();
    // Example: one hour gives 3,600,000 ms, so an upload opened at now_ms 5,000 expires at
    // 3,605,000.
    const auto lifetime_ms = std::chrono::duration_cast<std::chrono::milliseconds>(limits::upload_token_lifetime);
    const auto video =
        store::video_store{context.db()}.open(owner_id, subject_kind, subject_id, security::token_digest(token),
                                              context.now_ms() + lifetime_ms.count(), context.now_ms());
    return {video.id, context.public_url() + "/video-uploads/" + token};
}

std::filesystem::path video_folder(const service_context& context)
{
    return context.options().data_dir / "uploads" / "videos";
}

std::string playback_url(const service_context& context, std::string_view playback_id)
{
    return context.public_url() + "/videos/" + std::string{playback_id} + ".mp4";
}

void begin_processing(service_context& context, const store::video_record& video)
{
    // The listener hears the record as the caller passes it, before the scheduled ready step.
    notify(context, video);
    // The context outlives the server, whose shutdown drops tasks that have not run yet.
    context.run_later(limits::processing_delay, [&context, id = video.id] { make_ready(context, id); });
}

void finish_interrupted(service_context& context)
{
    for (const auto& video : store::video_store{context.db()}.processing()) {
        make_ready(context, video.id);
    }
}

}  // namespace cloverhub::video
