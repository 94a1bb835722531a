/*
 * Performs the updater's blocking https GETs with libsoup. open_response builds a fresh session,
 * sends the request and follows redirects itself; fetch_manifest and download_archive then read
 * the body through read_body in fixed chunks under a byte ceiling. fetch_manifest gathers the text
 * in memory and turns 204 into no update. download_archive streams into a file through write_all
 * and reports start, each chunk and the end to the caller's callbacks. Each request gets its own
 * session, so calls share no state.
 */
#include "platform/gtk/update_download.hpp"

#include <fcntl.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/build_settings.hpp"
#include "core/update_endpoint.hpp"
#include "core/update_manifest.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

namespace {

/// Bytes read from the network at a time; also the size of each progress step.
constexpr std::size_t kReadChunkBytes = 64 * 1024;

/// An answered request whose body is still to be read.
struct Response {
    // Kept beside the body so that session and stream leave open_response together and are
    // released together when the Response is destroyed.
    GObjectPtr<SoupSession> session;
    GObjectPtr<SoupMessage> message;
    GObjectPtr<GInputStream> body;
    guint status = 0;
};

std::string status_error(guint status) { return "Download request failed with status: " + std::to_string(status); }

std::expected<GObjectPtr<SoupSession>, std::string> make_session() {
    GObjectPtr<SoupSession> session(soup_session_new());
    soup_session_set_timeout(session.get(), kUpdateIoTimeoutSeconds);
    const std::string agent = "Cloverhub/" + std::string(app_version());
    soup_session_set_user_agent(session.get(), agent.c_str());
    // A bundle replaces the system's authorities; the checks themselves stay as strict.
    if (const char* bundle = std::getenv(kCertificateBundleVariable); bundle && *bundle) {
        GErrorPtr error;
        GObjectPtr<GTlsDatabase> authorities(g_tls_file_database_new(bundle, out_error(error)));
        if (!authorities) {
            return std::unexpected(std::string("cannot read the certificate bundle ") + bundle + ": " + error->message);
        }
        soup_session_set_tls_database(session.get(), authorities.get());
    }
    return session;
}

/// Sends a GET and follows redirects by hand, so that every hop is checked to be https.
std::expected<Response, std::string> open_response(const std::string& address) {
    auto session = make_session();
    if (!session) return std::unexpected(session.error());
    std::string next = address;
    // Each pass makes one request, and redirects counts the hops already followed. With
    // kMaxUpdateRedirects at 5, five redirects are followed; a sixth redirect answer, seen when
    // redirects is 5, fails with its status.
    for (int redirects = 0;; ++redirects) {
        // Checked on every pass, so a redirect to a plain http address fails here before any
        // request is sent to it.
        if (!is_https_address(next)) return std::unexpected("the updater only uses https addresses, not " + next);
        GObjectPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_GET, next.c_str()));
        if (!message) return std::unexpected("not a valid address: " + next);
        // Stops libsoup from following redirects on its own, so each Location comes back here and
        // passes the https check above.
        soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
        GErrorPtr error;
        GObjectPtr<GInputStream> body(soup_session_send(session->get(), message.get(), nullptr, out_error(error)));
        if (!body) return std::unexpected(std::string(error->message));
        const guint status = soup_message_get_status(message.get());
        const char* location =
            soup_message_headers_get_one(soup_message_get_response_headers(message.get()), "Location");
        // Treated as the final answer: any non-3xx status, a 304, or a 3xx without Location. The
        // callers judge the status themselves.
        if (!SOUP_STATUS_IS_REDIRECTION(status) || status == SOUP_STATUS_NOT_MODIFIED || !location) {
            return Response{std::move(*session), std::move(message), std::move(body), status};
        }
        if (redirects == kMaxUpdateRedirects) return std::unexpected(status_error(status));
        const GMallocPtr<gchar> resolved(g_uri_resolve_relative(next.c_str(), location, G_URI_FLAGS_NONE, nullptr));
        if (!resolved) return std::unexpected(std::string("the server redirected to an invalid address"));
        next = resolved.get();
    }
}

/// The announced body length, when the server gave one.
std::optional<std::uint64_t> content_length(SoupMessage* message) {
    auto* headers = soup_message_get_response_headers(message);
    // Only a body framed by Content-Length has a known size. Chunked or connection-closed bodies
    // give nullopt, and the caller then cannot compare the final size.
    if (soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH) return std::nullopt;
    return static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
}

/// Reads the whole body, at most limit bytes, handing each chunk to sink.
template <typename Sink>
std::expected<std::uint64_t, std::string> read_body(Response& response, std::uint64_t limit, std::string_view what,
                                                    Sink&& sink) {
    // One buffer is reused for every read. Each sink call sees at most kReadChunkBytes bytes, and
    // they are valid only during that call.
    std::vector<char> chunk(kReadChunkBytes);
    std::uint64_t total = 0;
    for (;;) {
        GErrorPtr error;
        const gssize read =
            g_input_stream_read(response.body.get(), chunk.data(), chunk.size(), nullptr, out_error(error));
        if (read < 0) return std::unexpected(std::string(error->message));
        // A read of zero marks the end of the stream, and the byte count so far is the result.
        if (read == 0) return total;
        total += static_cast<std::uint64_t>(read);
        // The check comes after the chunk is counted, so a body of exactly limit bytes passes, and
        // the chunk that crosses the limit never reaches sink.
        if (total > limit) {
            return std::unexpected("the " + std::string(what) + " is larger than " + std::to_string(limit) + " bytes");
        }
        // A failing sink ends the read at once with the sink's own message.
        if (auto kept = sink(chunk.data(), static_cast<std::size_t>(read)); !kept) return std::unexpected(kept.error());
    }
}

std::expected<void, std::string> write_all(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        // A write interrupted by a signal is retried with the same data.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return std::unexpected(std::string("cannot write the download: ") + std::strerror(errno));
        // A partial write moves the data pointer forward, and the loop writes the rest.
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return {};
}

}  // namespace

std::expected<std::optional<std::string>, std::string> fetch_manifest(const std::string& address) {
    auto response = open_response(address);
    if (!response) return std::unexpected(response.error());
    // Tested before the success check because 204 is itself a 2xx status. Any other 2xx body is
    // read as a manifest.
    if (response->status == SOUP_STATUS_NO_CONTENT) return std::nullopt;
    if (!SOUP_STATUS_IS_SUCCESSFUL(response->status)) return std::unexpected(status_error(response->status));
    std::string text;
    const auto read = read_body(*response, kMaxManifestBytes, "updater response",
                                [&](const char* data, std::size_t length) -> std::expected<void, std::string> {
                                    text.append(data, length);
                                    return {};
                                });
    if (!read) return std::unexpected(read.error());
    return text;
}

std::expected<void, std::string> download_archive(const std::string& address, const std::filesystem::path& file,
                                                  const DownloadProgress& progress) {
    auto response = open_response(address);
    if (!response) return std::unexpected(response.error());
    // Only 200 is accepted here, unlike the manifest, which accepts any 2xx status.
    if (response->status != SOUP_STATUS_OK) return std::unexpected(status_error(response->status));
    const auto announced = content_length(response->message.get());
    // Refused before any file is touched when the announced size is too large. read_body still
    // enforces the same ceiling when no length was announced.
    if (announced && *announced > kMaxReleaseArchiveBytes) {
        return std::unexpected("the update archive is larger than " + std::to_string(kMaxReleaseArchiveBytes) +
                               " bytes");
    }
    // Creates the file or truncates an existing one, readable and writable by the owner only.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected("cannot write " + file.string() + ": " + std::strerror(errno));
    // Called only once the file is open, so a failure before this point sends no progress events.
    if (progress.started) progress.started(announced);
    auto received = read_body(*response, kMaxReleaseArchiveBytes, "update archive",
                              [&](const char* data, std::size_t length) -> std::expected<void, std::string> {
                                  if (auto written = write_all(fd, data, length); !written) return written;
                                  if (progress.chunk) progress.chunk(length);
                                  return {};
                              });
    // The descriptor is closed even after a failed read. A close error replaces only a successful
    // result, so a read error keeps its own message.
    if (::close(fd) != 0 && received) {
        received = std::unexpected(std::string("cannot write the download: ") + std::strerror(errno));
    }
    if (!received) return std::unexpected(received.error());
    // Any difference from the announced length fails, whether the body is shorter or longer, and
    // finished is not called.
    if (announced && *received != *announced) {
        return std::unexpected("the download ended after " + std::to_string(*received) + " of " +
                               std::to_string(*announced) + " bytes");
    }
    if (progress.finished) progress.finished();
    return {};
}

}  // namespace cloverhub::gtk
