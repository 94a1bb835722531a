#include "media/media_uploads.hpp"

#include "common/api_error.hpp"
#include "uploads/upload_store.hpp"

namespace cloverhub::api {

std::string stored_name_of(const pending_upload& upload)
{
    const auto& url = upload.url();
    return url.substr(url.rfind('/') + 1);
}

pending_file stage_named_image(service_context& context, const api_request& request, std::string_view owner_id,
                               std::size_t max_bytes, std::string_view too_large)
{
    auto file = stage_uploaded_file(context, request, owner_id, max_bytes, too_large);
    // The store names a file by what its bytes are, whatever type the browser declared.
    if (!uploads::upload_store::is_image_name(stored_name_of(file.upload))) {
        throw api_error{400, "\"" + file.name + "\" is not an image file"};
    }
    return file;
}

}  // namespace cloverhub::api
