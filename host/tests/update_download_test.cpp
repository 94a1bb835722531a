/*
 * Exercises fetch_manifest and download_archive against a local HTTPS server. ReleaseHost runs a
 * libsoup server on its own thread and main context, serving a fixed route table with a
 * certificate taken from the fixtures folder. CertificateBundle points the certificate-bundle
 * variable at a chosen file for one test's scope. The tests cover redirects, refusal of plain
 * http, which authorities are trusted, and the progress callbacks of an archive download.
 */
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/update_download.hpp"

namespace cloverhub::gtk {
namespace {

namespace fs = std::filesystem;

// UPDATE_FIXTURES comes from the build. The folder holds the test authority plus the server's
// certificate and key.
const std::string kFixtures = UPDATE_FIXTURES;
/// Size of the archive the server hands out: several read chunks, not a whole number of them.
constexpr std::size_t kArchiveBytes = 200 * 1024 + 17;

/// A release host on 127.0.0.1 with the test authority's certificate, on a thread of its own.
class ReleaseHost {
public:
    // Blocks on the future until the server thread reports its port, so origin() works as soon as
    // construction returns. The port is 0 when the server has no address.
    ReleaseHost() {
        std::promise<int> port;
        auto bound = port.get_future();
        // Capturing the local promise by reference holds because the constructor cannot return
        // before serve sets it, and serve never touches it afterwards.
        thread_ = std::thread([this, &port] { serve(port); });
        port_ = bound.get();
    }
    // Quitting from this thread stops the loop running on the server thread. Joining before the
    // unref keeps loop_ alive while that thread still uses it.
    ~ReleaseHost() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_main_loop_unref(loop_);
    }
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    void serve(std::promise<int>& port) {
        GMainContext* context = g_main_context_new();
        // Made the thread default so the server created below attaches its sources to this
        // thread's context rather than the global one.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GErrorPtr error;
        GObjectPtr<GTlsCertificate> certificate(g_tls_certificate_new_from_files(
            (kFixtures + "/test-server.pem").c_str(), (kFixtures + "/test-server.key").c_str(), out_error(error)));
        GObjectPtr<SoupServer> server(
            SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "tls-certificate", certificate.get(), nullptr)));
        soup_server_add_handler(server.get(), nullptr, &ReleaseHost::answer, this, nullptr);
        // Port 0 lets the system choose a free port; the options bind IPv4 only and serve HTTPS.
        soup_server_listen_local(
            server.get(), 0,
            static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY | SOUP_SERVER_LISTEN_HTTPS),
            out_error(error));
        GSList* uris = soup_server_get_uris(server.get());
        port.set_value(uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0);
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        g_main_loop_run(loop_);
        // Released while this context is still the thread default and before the context itself is
        // dropped.
        server.reset();
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Routes: /latest.json returns a manifest, /none returns 204 with no body, and /archive
    // returns kArchiveBytes of 'a' (204817 bytes). The /moved routes return 302 with Location set
    // first: a relative path, an http address on the same port, or the route itself, which loops
    // forever. Any other path, such as /gone, gets 500.
    static void answer(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self) {
        const std::string route(path);
        auto* headers = soup_server_message_get_response_headers(message);
        const auto respond = [&](guint status, const std::string& body) {
            soup_server_message_set_status(message, status, nullptr);
            soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY, body.data(),
                                             body.size());
        };
        // port_ is already stored, because requests can only come after the constructor has
        // returned.
        const auto port = std::to_string(static_cast<ReleaseHost*>(self)->port_);
        if (route == "/latest.json") return respond(SOUP_STATUS_OK, R"({"version":"1.0.57"})");
        if (route == "/none") return soup_server_message_set_status(message, SOUP_STATUS_NO_CONTENT, nullptr);
        if (route == "/archive") return respond(SOUP_STATUS_OK, std::string(kArchiveBytes, 'a'));
        if (route == "/moved") soup_message_headers_replace(headers, "Location", "/latest.json");
        if (route == "/moved-to-http") {
            soup_message_headers_replace(headers, "Location", ("http://127.0.0.1:" + port + "/latest.json").c_str());
        }
        if (route == "/moved-forever") soup_message_headers_replace(headers, "Location", "/moved-forever");
        if (route.starts_with("/moved")) return respond(SOUP_STATUS_FOUND, "");
        respond(SOUP_STATUS_INTERNAL_SERVER_ERROR, "down for maintenance");
    }

    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    int port_ = 0;
};

/// Sets SSL_CERT_FILE for one test.
class CertificateBundle {
public:
    explicit CertificateBundle(const std::string& file) { setenv(kCertificateBundleVariable, file.c_str(), 1); }
    ~CertificateBundle() { unsetenv(kCertificateBundleVariable); }
};

// Collapses the three possible results into one string: the manifest text, "no content" for an
// empty optional, or the error prefixed with "error: ".
std::string outcome_of(const std::expected<std::optional<std::string>, std::string>& fetched) {
    if (!fetched) return "error: " + fetched.error();
    return *fetched ? **fetched : "no content";
}

// The check uses starts_with because some errors continue past the expected text, such as the port
// after the http address. The /moved-forever case shows a redirect loop ending in an error that
// names status 302.
TEST(UpdateDownload, FetchesManifestsOverHttpsOnly) {
    const ReleaseHost host;
    const CertificateBundle trusted(kFixtures + "/test-ca.pem");
    const std::string origin = host.origin();
    const struct {
        std::string address;
        std::string outcome;
    } cases[] = {
        {origin + "/latest.json", R"({"version":"1.0.57"})"},
        {origin + "/moved", R"({"version":"1.0.57"})"},
        {origin + "/none", "no content"},
        {origin + "/gone", "error: Download request failed with status: 500"},
        {origin + "/moved-to-http", "error: the updater only uses https addresses, not http://127.0.0.1:"},
        {origin + "/moved-forever", "error: Download request failed with status: 302"},
        {"http://127.0.0.1:9/latest.json", "error: the updater only uses https addresses, not http://127.0.0.1:9"},
    };
    for (const auto& c : cases) {
        // gtest evaluates the streamed message only on failure, so the second fetch runs just to
        // show what came back.
        EXPECT_TRUE(outcome_of(fetch_manifest(c.address)).starts_with(c.outcome))
            << c.address << ": " << outcome_of(fetch_manifest(c.address));
    }
}

// Without CertificateBundle, only a non-empty error is required, since its wording is not fixed.
TEST(UpdateDownload, TrustsOnlyTheConfiguredAuthorities) {
    const ReleaseHost host;
    // The system's authorities never signed the test server's certificate.
    const auto untrusted = fetch_manifest(host.origin() + "/latest.json");
    ASSERT_FALSE(untrusted.has_value());
    EXPECT_FALSE(untrusted.error().empty());

    // A bundle path that does not exist must be reported by name, not silently ignored.
    const CertificateBundle missing(kFixtures + "/no-such-bundle.pem");
    const auto unreadable = fetch_manifest(host.origin() + "/latest.json");
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_TRUE(
        unreadable.error().starts_with("cannot read the certificate bundle " + kFixtures + "/no-such-bundle.pem"))
        << unreadable.error();
}

TEST(UpdateDownload, WritesTheArchiveAndReportsItsProgress) {
    const ReleaseHost host;
    const CertificateBundle trusted(kFixtures + "/test-ca.pem");
    // The process id keeps concurrent test runs from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("update-download-" + std::to_string(getpid()));
    std::vector<std::string> events;
    std::size_t received = 0;
    // Three callbacks: one at start with the announced length, one per chunk with its size, and
    // one at the end. Chunk sizes are summed rather than logged, so the number of reads does not
    // affect the result.
    const DownloadProgress progress{
        [&](std::optional<std::uint64_t> length) { events.push_back("started " + std::to_string(length.value_or(0))); },
        [&](std::size_t length) { received += length; },
        [&] { events.push_back("finished"); },
    };

    const auto downloaded = download_archive(host.origin() + "/archive", file, progress);
    ASSERT_TRUE(downloaded.has_value()) << downloaded.error();
    EXPECT_EQ(events, (std::vector<std::string>{"started " + std::to_string(kArchiveBytes), "finished"}));
    EXPECT_EQ(received, kArchiveBytes);
    EXPECT_EQ(fs::file_size(file), kArchiveBytes);

    events.clear();
    // A 500 answer fails with the status in the message and fires no callback at all, not even the
    // start one.
    const auto failed = download_archive(host.origin() + "/gone", file, progress);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "Download request failed with status: 500");
    EXPECT_EQ(events, std::vector<std::string>{});
    // Both downloads reuse the same path, and the file is removed at the end.
    fs::remove(file);
}

}  // namespace
}  // namespace cloverhub::gtk
