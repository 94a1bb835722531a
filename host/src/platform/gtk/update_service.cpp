/*
 * Drives self-updating. create gathers the endpoint, the built-in minisign key and the running
 * version. check asks the server on a worker thread and records an offered newer release in
 * found_. download_and_install later fetches that release into the install folder, verifies its
 * signature and passes it to install_release. Both hand their worker results to a second callback,
 * which updates found_ or installing_ before calling the caller's handler, and download progress
 * reaches the page as JSON events. An install needs a release found by an earlier check, and only
 * one install runs at a time.
 */
#include "platform/gtk/update_service.hpp"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#include "core/build_settings.hpp"
#include "core/update_endpoint.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/release_install.hpp"
#include "platform/gtk/update_download.hpp"
#include "platform/gtk/worker_task.hpp"

namespace cloverhub::gtk {

namespace {

namespace fs = std::filesystem;

/// What an install needs, copied for the worker thread.
struct InstallJob {
    // Captured by value in the worker closure, so the install thread never reads the service's
    // members.
    InstallLayout layout;
    Release release;
    minisign::PublicKey key;
    UpdateService::ProgressHandler progress;
};

/// The page hears download progress as events of these three shapes.
DownloadProgress progress_events(const UpdateService::ProgressHandler& emit) {
    // Each event goes through post_to_main_loop instead of calling emit on the download's worker
    // thread, with emit copied into every posted closure.
    const auto post = [emit](nlohmann::json event) {
        post_to_main_loop([emit, event = std::move(event)] { emit(event); });
    };
    return {
        [post](std::optional<std::uint64_t> length) {
            // An unknown length becomes JSON null, giving {"event":"Started","contentLength":null}
            // for a chunked body.
            post({{"event", "Started"}, {"contentLength", length ? nlohmann::json(*length) : nlohmann::json(nullptr)}});
        },
        [post](std::size_t length) {
            post({{"event", "Progress"}, {"chunkLength", length}});
        },
        [post] {
            post({{"event", "Finished"}});
        },
    };
}

/// Deletes the downloaded archive whatever happens to it.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    // Runs on every exit path. g_remove's result is ignored, so a path that is already gone causes
    // no error.
    ~TemporaryFile() { g_remove(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::expected<fs::path, std::string> install(const InstallJob& job) {
    // Decoded before the download: a signature that cannot be read saves the transfer.
    const auto signature = minisign::parse_signature(job.release.signature);
    if (!signature) return std::unexpected(signature.error());
    // The archive downloads into the install folder itself, so unpacking never crosses file
    // systems and a leftover is found and removed at the next start.
    std::string name = (job.layout.root / (std::string(kDownloadPrefix) + "XXXXXX")).string();
    const int fd = g_mkstemp(name.data());
    if (fd < 0) return std::unexpected("cannot create a download file in " + job.layout.root.string());
    // Only the unique name is needed. download_archive reopens the path itself and truncates it.
    close(fd);
    // Created straight after the file exists, so every return below removes the archive, including
    // the one after install_release.
    const TemporaryFile archive(name);
    if (auto downloaded = download_archive(job.release.url, archive.path(), progress_events(job.progress));
        !downloaded) {
        return std::unexpected(downloaded.error());
    }
    std::ifstream content(archive.path(), std::ios::binary);
    // The signature covers the whole downloaded file, read back from disk.
    if (auto verified = minisign::verify(job.key, *signature, content, update_allows_legacy_signatures()); !verified) {
        return std::unexpected(verified.error());
    }
    return install_release(job.layout, job.release.version, archive.path());
}

}  // namespace

std::expected<std::unique_ptr<UpdateService>, std::string> UpdateService::create(ProgressHandler progress,
                                                                                 InstalledHandler installed) {
    auto endpoint =
        choose_update_endpoint(update_endpoint(), std::getenv(std::string(kUpdateEndpointVariable).c_str()));
    if (!endpoint) return std::unexpected(endpoint.error());
    auto key = minisign::parse_public_key(update_public_key());
    // Any of the three built-in values failing stops creation, so a service never exists with an
    // unusable key or version.
    if (!key) return std::unexpected("the built-in updater key cannot be used: " + key.error());
    auto running = parse_semver(app_version());
    if (!running) return std::unexpected("the built-in version cannot be compared: " + running.error());
    return std::unique_ptr<UpdateService>(
        new UpdateService(std::move(*endpoint), *key, std::move(*running), std::move(progress), std::move(installed)));
}

UpdateService::UpdateService(std::string endpoint, minisign::PublicKey key, SemVer running, ProgressHandler progress,
                             InstalledHandler installed)
    : endpoint_(std::move(endpoint)),
      key_(key),
      running_(std::move(running)),
      progress_(std::move(progress)),
      installed_(std::move(installed)),
      layout_(std::unexpected(std::string(kNotSelfUpdatingCopy))) {
    std::error_code error;
    const auto program = fs::canonical("/proc/self/exe", error);
    if (!error) layout_ = install_layout_of(program);
}

void UpdateService::remove_stale_installs() {
    // Without a usable layout, nothing is removed.
    if (layout_) gtk::remove_stale_installs(*layout_);
}

void UpdateService::check(UpdateCheckHandler done) {
    using Found = std::expected<std::optional<Release>, std::string>;
    run_on_worker<Found>(
        [address = expand_update_endpoint(endpoint_, app_version()), running = running_]() -> Found {
            const auto text = fetch_manifest(address);
            if (!text) return std::unexpected(text.error());
            if (!*text) return std::nullopt;
            auto release = parse_release_manifest(**text);
            if (!release) return std::unexpected(release.error());
            // A release that is not newer than the running version is reported as no update, just
            // like a 204 answer.
            if (!is_update(*release, running)) return std::nullopt;
            return std::move(*release);
        },
        [this, done = std::move(done)](Found found) {
            // The install takes what the latest answer found; a failed check changes nothing.
            if (found) found_ = *found;
            done(std::move(found));
        });
}

void UpdateService::download_and_install(OutcomeHandler done) {
    // The guards run in order: a usable layout, then a found release, then no install already
    // running. Each refusal calls done straight away.
    if (!layout_) return done(std::unexpected(layout_.error()));
    if (!found_) return done(std::unexpected(std::string("no update has been found to install")));
    if (installing_) return done(std::unexpected(std::string("an update is already being installed")));
    // Set before the worker starts, so a second call made meanwhile is refused. It is cleared
    // before either outcome reaches done.
    installing_ = true;
    using Installed = std::expected<fs::path, std::string>;
    // found_ and the key are copied now, so a check that finishes during the install does not
    // change what is installed.
    run_on_worker<Installed>([job = InstallJob{*layout_, *found_, key_, progress_}] { return install(job); },
                             [this, done = std::move(done)](Installed program) {
                                 installing_ = false;
                                 if (!program) return done(std::unexpected(program.error()));
                                 // installed_ is told the new program's path only on success, and
                                 // before done is called.
                                 installed_(*program);
                                 done({});
                             });
}

}  // namespace cloverhub::gtk
