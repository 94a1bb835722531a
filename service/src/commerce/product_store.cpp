/*
 * Stores digital products in the digital_products table through prepared statements. The
 * product_columns list fixes one column order that read_product decodes by index and create's
 * insert fills by position, so all three must change together. Each record method works on its own
 * statement. page runs one query for the rows and a second for the total, and both use the same
 * filter text.
 */
#include "commerce/product_store.hpp"

#include "security/random.hpp"

namespace cloverhub::store {

namespace {

// The order here is the order read_product indexes, from 0 for id to 12 for updated_at.
constexpr std::string_view product_columns =
    "id, community_id, title, description, price_cents, is_free, delivery_type, external_url, status, "
    "thumbnail_url, download_url, created_at, updated_at";

// Expects the row to have been selected with product_columns, and the casts take the stored
// integers as enum values unchecked.
product_record read_product(const statement& row)
{
    product_record product;
    product.id = row.text(0);
    product.community_id = row.text(1);
    product.fields.title = row.text(2);
    product.fields.description = row.text(3);
    product.fields.price_cents = row.integer(4);
    product.fields.is_free = row.integer(5) != 0;
    product.fields.delivery = static_cast<delivery_type>(row.integer(6));
    product.fields.external_url = row.optional_text(7);
    product.fields.status = static_cast<product_status>(row.integer(8));
    product.thumbnail_url = row.optional_text(9);
    product.download_url = row.optional_text(10);
    product.created_at = row.integer(11);
    product.updated_at = row.integer(12);
    return product;
}

// LIKE with an escape character, so that "%" and "_" in a search are matched literally.
std::string like_pattern(std::string_view search)
{
    // Wraps the escaped text in "%" so that a title containing it anywhere matches. An empty
    // search becomes "%%", which matches every title.
    return "%" + escape_like(search) + "%";
}

}  // namespace

product_record product_store::create(std::string_view community_id, const product_fields& fields, std::int64_t now_ms)
{
    // A new product starts with no thumbnail or download address, and it is created and updated at
    // the same moment.
    product_record product{
        security::new_guid(), std::string{community_id}, fields, std::nullopt, std::nullopt, now_ms, now_ms};
    // ?10 appears twice, so one bound time fills both created_at and updated_at. The two NULLs
    // hold the thumbnail and download columns.
    auto insert = db_.prepare("INSERT INTO digital_products (" + std::string{product_columns} +
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULL, NULL, ?10, ?10)");
    insert.bind(1, product.id)
        .bind(2, product.community_id)
        .bind(3, fields.title)
        .bind(4, fields.description)
        .bind(5, fields.price_cents)
        .bind(6, std::int64_t{fields.is_free})
        .bind(7, static_cast<std::int64_t>(fields.delivery))
        .bind(8, fields.external_url)
        .bind(9, static_cast<std::int64_t>(fields.status))
        .bind(10, now_ms)
        .run();
    return product;
}

void product_store::update(std::string_view id, const product_fields& fields, std::int64_t now_ms)
{
    // Leaves id, community, created_at, thumbnail and download address as they are.
    auto change = db_.prepare(
        "UPDATE digital_products SET title = ?, description = ?, price_cents = ?, is_free = ?, delivery_type = ?, "
        "external_url = ?, status = ?, updated_at = ? WHERE id = ?");
    change.bind(1, fields.title)
        .bind(2, fields.description)
        .bind(3, fields.price_cents)
        .bind(4, std::int64_t{fields.is_free})
        .bind(5, static_cast<std::int64_t>(fields.delivery))
        .bind(6, fields.external_url)
        .bind(7, static_cast<std::int64_t>(fields.status))
        .bind(8, now_ms)
        .bind(9, id)
        .run();
}

void product_store::set_download_url(std::string_view id, std::string_view url, std::int64_t now_ms)
{
    auto change = db_.prepare("UPDATE digital_products SET download_url = ?, updated_at = ? WHERE id = ?");
    change.bind(1, url).bind(2, now_ms).bind(3, id).run();
}

void product_store::set_thumbnail_url(std::string_view id, std::string_view url, std::int64_t now_ms)
{
    auto change = db_.prepare("UPDATE digital_products SET thumbnail_url = ?, updated_at = ? WHERE id = ?");
    change.bind(1, url).bind(2, now_ms).bind(3, id).run();
}

void product_store::remove(std::string_view id)
{
    // An id that matches no row deletes nothing and raises no error.
    auto gone = db_.prepare("DELETE FROM digital_products WHERE id = ?");
    gone.bind(1, id).run();
}

std::optional<product_record> product_store::find(std::string_view id)
{
    auto row = db_.prepare("SELECT " + std::string{product_columns} + " FROM digital_products WHERE id = ?");
    row.bind(1, id);
    // No row means no product with that id.
    if (!row.step()) return std::nullopt;
    return read_product(row);
}

std::pair<std::vector<product_record>, std::int64_t> product_store::page(std::string_view community_id,
                                                                         std::string_view search, std::int64_t offset,
                                                                         std::int64_t limit)
{
    // Both queries share this filter, so the total counts exactly the rows that paging walks
    // through.
    const std::string matching = " FROM digital_products WHERE community_id = ?1 AND title LIKE ?2 ESCAPE '\\'";
    auto rows = db_.prepare("SELECT " + std::string{product_columns} + matching +
                            " ORDER BY created_at DESC, id LIMIT ?3 OFFSET ?4");
    rows.bind(1, community_id).bind(2, like_pattern(search)).bind(3, limit).bind(4, offset);
    std::vector<product_record> list;
    while (rows.step()) list.push_back(read_product(rows));
    auto count = db_.prepare("SELECT COUNT(*)" + matching);
    count.bind(1, community_id).bind(2, like_pattern(search));
    // COUNT(*) always yields one row, so the result of step() is not checked.
    count.step();
    return {std::move(list), count.integer(0)};
}

std::vector<product_record> product_store::on_sale(std::string_view community_id)
{
    auto rows =
        db_.prepare("SELECT " + std::string{product_columns} +
                    " FROM digital_products WHERE community_id = ? AND status = ? ORDER BY created_at DESC, id");
    // Only status 1 is selected, so drafts and archived products never appear here.
    rows.bind(1, community_id).bind(2, static_cast<std::int64_t>(product_status::on_sale));
    std::vector<product_record> list;
    while (rows.step()) list.push_back(read_product(rows));
    return list;
}

}  // namespace cloverhub::store
