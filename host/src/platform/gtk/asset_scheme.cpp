/*
 * Answers requests on the private asset scheme from the asset table. register_asset_scheme
 * installs serve_asset as the scheme's handler and passes the table as its user data. Each
 * request's path is resolved to a record, read into bytes and returned with a content type taken
 * from the record's path, while a lookup or read failure finishes the request with a GIO error
 * instead. The table is only referenced, so it has to outlive the web context's use of the scheme.
 */
#include "platform/gtk/asset_scheme.hpp"

#include <string>
#include <vector>

#include "core/app_identity.hpp"
#include "core/content_type.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace cloverhub::gtk {

namespace {

void fail_request(WebKitURISchemeRequest* request, const std::string& message) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

// An unknown path and a failed read both end the request with an error, so a request is not left
// unfinished; a null path from WebKit is resolved as the empty path.
void serve_asset(WebKitURISchemeRequest* request, gpointer user_data) {
    const auto& assets = *static_cast<const AssetTable*>(user_data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    const AssetRecord* record = assets.resolve(path ? path : "");
    if (!record) return fail_request(request, "the client is missing from this build");

    auto bytes = assets.read(*record);
    if (!bytes) {
        g_warning("asset %s: %s", record->path.data(), bytes.error().c_str());
        return fail_request(request, bytes.error());
    }
    // The decompressed buffer moves to the heap and is freed by GBytes when WebKit is done.
    auto* owned = new std::vector<std::byte>(std::move(*bytes));
    // GBytes wraps the vector's own data and size; its free function deletes the vector when the
    // last reference goes, which can be after body and stream here are released.
    GBytesPtr body(g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::vector<std::byte>*>(data); }, owned));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body.get()))));
    const std::string type(content_type_for(record->path));
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets) {
    const std::string scheme(AssetOrigin::scheme);
    // const_cast only fits the gpointer parameter; serve_asset casts the pointer back to const
    // before use.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_asset, const_cast<AssetTable*>(&assets),
                                           nullptr);
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace cloverhub::gtk
