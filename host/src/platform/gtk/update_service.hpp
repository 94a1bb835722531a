#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/host_services.hpp"
#include "core/install_layout.hpp"
#include "core/minisign.hpp"
#include "core/semver.hpp"
#include "core/update_manifest.hpp"

namespace cloverhub::gtk {

/// The updater of the Linux edition. Checks the release manifest, and on request downloads the
/// release the last check found, verifies its signature with the built-in key and installs it
/// into the per-user install; the network and disk work runs on worker threads and every answer
/// comes back on the main thread.
class UpdateService {
public:
    /// Receives progress events for the page while an archive downloads.
    using ProgressHandler = std::function<void(const nlohmann::json& event)>;
    /// Receives the program that a restart should run once an update is in place.
    using InstalledHandler = std::function<void(const std::filesystem::path& program)>;

    /// Checks the configuration, as start-up requires: the manifest address (the build's, or
    /// CLOVERHUB_UPDATE_ENDPOINT's) must be https and the built-in key must decode.
    static std::expected<std::unique_ptr<UpdateService>, std::string> create(ProgressHandler progress,
                                                                             InstalledHandler installed);

    /// In a per-user install, removes what earlier versions and interrupted updates left.
    void remove_stale_installs();

    /// Asks the manifest for a newer release; remembers what it found for the install.
    void check(UpdateCheckHandler done);

    /// Installs the release the last check found. Refused outside a per-user install, with no
    /// update found, or while another install runs.
    void download_and_install(OutcomeHandler done);

private:
    UpdateService(std::string endpoint, minisign::PublicKey key, SemVer running, ProgressHandler progress,
                  InstalledHandler installed);

    std::string endpoint_;
    minisign::PublicKey key_;
    SemVer running_;
    ProgressHandler progress_;
    InstalledHandler installed_;
    std::expected<InstallLayout, std::string> layout_;
    std::optional<Release> found_;
    bool installing_ = false;
};

}  // namespace cloverhub::gtk
