/*
 * Turns stored product records into JSON for two readers. product_json is the administrator's
 * view, with status, timestamps and every address. shop_product_json is one viewer's view, with a
 * purchase flag, and it blanks the delivering addresses for a viewer who does not get the product.
 */
#include "commerce/product_views.hpp"

#include "commerce/billing_plan_views.hpp"
#include "common/views.hpp"

namespace cloverhub::api {

namespace {

// A missing address becomes JSON null, so the key is always present in the answer.
nlohmann::json or_null(const std::optional<std::string>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json product_json(const store::product_record& product)
{
    const auto& fields = product.fields;
    return {{"id", product.id},
            {"title", fields.title},
            {"description", fields.description},
            {"thumbnailUrl", or_null(product.thumbnail_url)},
            {"price", dollars(fields.price_cents)},
            {"isFree", fields.is_free},
            {"deliveryType", static_cast<int>(fields.delivery)},
            {"externalUrl", or_null(fields.external_url)},
            {"downloadUrl", or_null(product.download_url)},
            {"status", static_cast<int>(fields.status)},
            {"createdAt", iso_time(product.created_at)},
            {"updatedAt", iso_time(product.updated_at)}};
}

nlohmann::json shop_product_json(const store::product_record& product, bool purchased)
{
    const auto& fields = product.fields;
    // A free product counts as delivered to everyone. A paid one counts as delivered only when
    // purchased is true, and otherwise both addresses are null whatever is stored.
    const bool delivered = purchased || fields.is_free;
    return {{"id", product.id},
            {"title", fields.title},
            {"description", fields.description},
            {"thumbnailUrl", or_null(product.thumbnail_url)},
            {"price", dollars(fields.price_cents)},
            {"isFree", fields.is_free},
            {"isPurchased", purchased},
            {"deliveryType", static_cast<int>(fields.delivery)},
            {"downloadUrl", delivered ? or_null(product.download_url) : nlohmann::json(nullptr)},
            {"externalUrl", delivered ? or_null(fields.external_url) : nlohmann::json(nullptr)}};
}

}  // namespace cloverhub::api
