#include "uploads/upload_helpers.hpp"

#include "common/api_error.hpp"
#include "uploads/multipart.hpp"

#include <stdexcept>

namespace cloverhub::api {

namespace {

// Longest file name kept with an attachment; longer names are cut.
constexpr std::size_t max_file_name_bytes = 255;
// Declared content types longer than this are not believed.
constexpr std::size_t max_content_type_bytes = 127;

uploads::file_part read_part(const api_request& request, std::size_t max_bytes, std::string_view too_large)
{
    auto part = uploads::single_file(request.header("Content-Type").value_or(""), request.body);
    if (!part) {
        throw api_error{400, part.error()};
    }
    if (part->content.size() > max_bytes) {
        throw api_error{413, std::string{too_large}};
    }
    return std::move(*part);
}

std::string save(service_context& context, std::string_view bytes, std::string_view extension)
{
    const auto name = context.uploads().save(bytes, extension);
    if (!name) {
        throw std::runtime_error(name.error());
    }
    return context.public_url() + "/uploads/" + *name;
}

}  // namespace

std::string store_uploaded_image(service_context& context, const api_request& request, std::size_t max_bytes,
                                 std::string_view too_large)
{
    const auto part = read_part(request, max_bytes, too_large);
    const auto type = uploads::sniff_image(part.content);
    if (!type) {
        throw api_error{400, "Invalid file type. Only images are allowed."};
    }
    return save(context, part.content, type->extension);
}

stored_file store_uploaded_file(service_context& context, const api_request& request, std::size_t max_bytes,
                                std::string_view too_large)
{
    const auto part = read_part(request, max_bytes, too_large);
    if (part.content.empty()) {
        throw api_error{400, "The file is empty."};
    }
    auto name = part.file_name.substr(0, max_file_name_bytes);
    if (name.empty()) name = "File";
    auto type = part.content_type;
    if (type.empty() || type.size() > max_content_type_bytes || type.find_first_of("\r\n") != std::string::npos) {
        type = "application/octet-stream";
    }
    const auto image = uploads::sniff_image(part.content);
    const auto url = save(context, part.content, image ? image->extension : uploads::upload_store::binary_extension);
    return {url, std::move(name), static_cast<std::int64_t>(part.content.size()), std::move(type)};
}

}  // namespace cloverhub::api
