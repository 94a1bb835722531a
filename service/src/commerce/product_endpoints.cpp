/*
 * Serves the administrator endpoints for a community's digital products: a searched and paged
 * list, reading, creating, updating and deleting a product, and uploading its file or thumbnail.
 * Every handler first calls require_admin. Handlers on one product then resolve it through
 * path_product, which scopes the id to the community in the path. read_product and https_address
 * turn a request body into product_fields, product_store reads and writes the rows, and
 * product_json shapes each product in an answer.
 */
#include "commerce/commerce_input.hpp"
#include "commerce/commerce_limits.hpp"
#include "commerce/product_views.hpp"
#include "commerce/routes.hpp"
#include "common/api_error.hpp"
#include "common/request_info.hpp"
#include "community/community_access.hpp"
#include "uploads/upload_helpers.hpp"

// A community's digital products, kept by its administrators.
namespace cloverhub::api {

namespace {

using context_ptr = std::shared_ptr<service_context>;
namespace limits = commerce::limits;

community_access require_admin(service_context& context, const route_context& route)
{
    return require_community_role(context, route, store::community_role::admin,
                                  "Only the community's administrators can manage its products.");
}

// Three cases give the same 404: an id that fails to decode, an id that names no product, and an
// id that names a product of another community.
store::product_record path_product(service_context& context, const route_context& route, const community_access& access)
{
    const auto id = decode_segment(route.params.at("productId"));
    auto product = id ? store::product_store{context.db()}.find(*id) : std::nullopt;
    if (!product || product->community_id != access.community.id) {
        throw api_error{404, "Product not found."};
    }
    return std::move(*product);
}

// Buyers open these addresses from the client, so only https ones are kept: a plain http link
// would deliver over an open channel, and other schemes could start anything on the buyer's machine.
std::optional<std::string> https_address(const json_input& body, std::string_view name, std::string_view label)
{
    auto address = bounded_text(body, name, limits::max_address_bytes);
    if (!address) return std::nullopt;
    if (!address->starts_with("https://") || address->size() == 8 ||
        address->find_first_of(" \t\r\n\"<>\\") != std::string::npos) {
        throw api_error{400, std::string{label} + " must be an https:// address."};
    }
    return address;
}

// Builds the whole field set from one body, and an absent key takes its default. Absent
// deliveryType is download (0), absent status is on sale (1), and absent isFree is false.
store::product_fields read_product(const json_input& body)
{
    store::product_fields fields;
    auto title = bounded_text(body, "title", limits::max_name_characters);
    if (!title) throw api_error{400, "Title is required"};
    fields.title = std::move(*title);
    fields.description = bounded_text(body, "description", limits::max_description_characters).value_or("");
    fields.is_free = body.optional_bool("isFree").value_or(false);
    fields.price_cents = optional_cents(body, "price").value_or(0);
    // isFree wins over price. With isFree true and price 5.00, the stored price is 0. With isFree
    // absent and price missing or 0, the request fails.
    if (fields.is_free) {
        fields.price_cents = 0;
    } else if (fields.price_cents <= 0) {
        throw api_error{400, "Price must be greater than 0 for paid products"};
    }
    // The bounds given, 0 to 1 here and 0 to 2 for status, are the enum's values, and the cast
    // relies on them.
    fields.delivery = static_cast<store::delivery_type>(optional_count(body, "deliveryType", 0, 1).value_or(0));
    fields.status = static_cast<store::product_status>(optional_count(body, "status", 0, 2).value_or(1));
    fields.external_url = https_address(body, "externalUrl", "The external URL");
    // A link product needs its https address. A download product may have none, because its file
    // address is stored apart in download_url.
    if (fields.delivery == store::delivery_type::link && !fields.external_url) {
        throw api_error{400, "External URL is required for link delivery products"};
    }
    return fields;
}

api_response list(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    // Pages count from 1, so page 3 with a page size of 20 starts at offset 40.
    const auto page = positive_query_parameter(route.request, "page", 1, 1'000'000);
    const auto size =
        positive_query_parameter(route.request, "pageSize", limits::default_page_size, limits::max_page_size);
    const auto search = query_parameter(route.request, "search").value_or("");
    if (character_count(search) > limits::max_search_characters) {
        throw api_error{400, "The search text is too long."};
    }
    const auto [products, total] = store::product_store{context.db()}.page(
        access.community.id, trim(search), static_cast<std::int64_t>(page - 1) * size, size);
    auto items = nlohmann::json::array();
    for (const auto& product : products) items.push_back(product_json(product));
    return json_response(200, {{"success", true}, {"products", items}, {"totalCount", total}});
}

api_response get_one(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    return json_response(200, {{"success", true}, {"product", product_json(path_product(context, route, access))}});
}

api_response create(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const json_input body{route.request};
    // A download address may come with the body too; it is held to the same rule.
    const auto download = https_address(body, "downloadUrl", "The download URL");
    const auto fields = read_product(body);
    // The insert and the download address are committed together at the end, and any throw before
    // commit() skips it.
    store::transaction work{context.db()};
    store::product_store products{context.db()};
    auto product = products.create(access.community.id, fields, context.now_ms());
    if (download) {
        products.set_download_url(product.id, *download, context.now_ms());
        // create returns a record without a download address, so the local copy is patched to
        // match the stored row and no second find is needed.
        product.download_url = download;
    }
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Product created."}, {"product", product_json(product)}});
}

api_response update(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    // The product is resolved before the body is read, so an unknown product answers 404 even when
    // the body is also invalid.
    const auto product = path_product(context, route, access);
    const json_input body{route.request};
    const auto download = https_address(body, "downloadUrl", "The download URL");
    const auto fields = read_product(body);
    store::transaction work{context.db()};
    store::product_store products{context.db()};
    // Every written field is replaced, so a key left out of the body resets to its default, not to
    // its stored value. For example, an omitted status sets the product on sale. The thumbnail is
    // left alone, and so is the download address unless downloadUrl is given.
    products.update(product.id, fields, context.now_ms());
    if (download) products.set_download_url(product.id, *download, context.now_ms());
    work.commit();
    return json_response(200, {{"success", true}, {"message", "Product saved."}});
}

api_response remove(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    // The id comes from path_product, so only a product of this community can be deleted.
    store::product_store{context.db()}.remove(path_product(context, route, access).id);
    return json_response(200, {{"success", true}, {"message", "Product deleted."}});
}

api_response upload_file(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const auto product = path_product(context, route, access);
    // The staged upload is kept only after the row points at its address and the answer is built.
    // If anything throws first, keep() is never reached.
    auto file = stage_uploaded_file(context, route.request, access.caller.user_id, limits::max_product_file_bytes,
                                    "File size exceeds 50MB limit.");
    store::product_store products{context.db()};
    products.set_download_url(product.id, file.upload.url(), context.now_ms());
    auto answer = json_response(
        200, {{"success", true}, {"message", "File uploaded."}, {"product", product_json(*products.find(product.id))}});
    file.upload.keep();
    return answer;
}

api_response upload_thumbnail(service_context& context, const route_context& route)
{
    const auto access = require_admin(context, route);
    const auto product = path_product(context, route, access);
    auto upload = stage_uploaded_image(context, route.request, access.caller.user_id, limits::max_thumbnail_bytes,
                                       "Image must be less than 10MB");
    store::product_store products{context.db()};
    products.set_thumbnail_url(product.id, upload.url(), context.now_ms());
    auto answer = json_response(
        200,
        {{"success", true}, {"message", "Thumbnail uploaded."}, {"product", product_json(*products.find(product.id))}});
    upload.keep();
    return answer;
}

}  // namespace

// Each route binds its handler to the shared service context.
void add_product_routes(router& routes, const context_ptr& context)
{
    const auto bind = context_binder(context);
    const std::string base = "/api/community/{communityId}/digital-products";
    routes.add("GET", base, bind(list));
    routes.add("POST", base, bind(create));
    routes.add("GET", base + "/{productId}", bind(get_one));
    routes.add("PUT", base + "/{productId}", bind(update));
    routes.add("DELETE", base + "/{productId}", bind(remove));
    // Both upload routes take a body limit of their own, the file's cap plus room for the form
    // around it. The other routes pass none.
    routes.add("POST", base + "/{productId}/upload-file", bind(upload_file),
               limits::max_product_file_bytes + limits::form_overhead);
    routes.add("POST", base + "/{productId}/upload-thumbnail", bind(upload_thumbnail),
               limits::max_thumbnail_bytes + limits::form_overhead);
}

}  // namespace cloverhub::api
