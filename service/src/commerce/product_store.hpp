#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// How a bought product reaches its buyer.
enum class delivery_type : std::int64_t { download = 0, link = 1 };

/// A product's status: 0 draft, 1 on sale, 2 archived. Only products on sale are shown in the shop.
enum class product_status : std::int64_t { draft = 0, on_sale = 1, archived = 2 };

/// What an administrator writes of a digital product.
struct product_fields {
    std::string title;
    std::string description;
    std::int64_t price_cents = 0;
    bool is_free = false;
    delivery_type delivery = delivery_type::download;
    /// The address a link product opens; always https.
    std::optional<std::string> external_url;
    product_status status = product_status::on_sale;
};

/// A community's digital product as stored.
struct product_record {
    std::string id;
    std::string community_id;
    product_fields fields;
    std::optional<std::string> thumbnail_url;
    /// The address of the file a download product delivers.
    std::optional<std::string> download_url;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
};

/// Digital products that communities sell.
class product_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit product_store(database& db) : db_(db) {}

    /// Stores a new product and returns it.
    product_record create(std::string_view community_id, const product_fields& fields, std::int64_t now_ms);
    /// Replaces what the administrator writes of a product.
    void update(std::string_view id, const product_fields& fields, std::int64_t now_ms);
    /// Sets the product's file or thumbnail address.
    void set_download_url(std::string_view id, std::string_view url, std::int64_t now_ms);
    void set_thumbnail_url(std::string_view id, std::string_view url, std::int64_t now_ms);
    /// Deletes a product; purchases of it stay recorded.
    void remove(std::string_view id);
    /// Finds a product by id.
    [[nodiscard]] std::optional<product_record> find(std::string_view id);
    /// Returns one page of the community's products, newest first, whose title contains the search
    /// text (literally, ignoring case), with how many match in all.
    [[nodiscard]] std::pair<std::vector<product_record>, std::int64_t> page(std::string_view community_id,
                                                                            std::string_view search,
                                                                            std::int64_t offset, std::int64_t limit);
    /// Returns the community's products on sale, newest first.
    [[nodiscard]] std::vector<product_record> on_sale(std::string_view community_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
