#pragma once

#include "commerce/product_store.hpp"

#include <nlohmann/json.hpp>

namespace cloverhub::api {

/// A product as its administrators read it, with every address.
[[nodiscard]] nlohmann::json product_json(const store::product_record& product);

/// A product as the shop shows it to one viewer: the addresses that deliver it only to a buyer,
/// and to everyone when it is free.
[[nodiscard]] nlohmann::json shop_product_json(const store::product_record& product, bool purchased);

}  // namespace cloverhub::api
