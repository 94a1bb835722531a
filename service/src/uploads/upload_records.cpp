/*
 * Writes and looks up upload ownership rows in the uploads table through prepared statements,
 * keyed by stored file name.
 */
#include "uploads/upload_records.hpp"

namespace cloverhub::store {

void upload_records::add(const upload_record& upload)
{
    auto insert = db_.prepare("INSERT INTO uploads (name, owner_id, size, created_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, upload.name).bind(2, upload.owner_id).bind(3, upload.size).bind(4, upload.created_at).run();
}

std::optional<upload_record> upload_records::find(std::string_view name)
{
    auto row = db_.prepare("SELECT name, owner_id, size, created_at FROM uploads WHERE name = ?");
    row.bind(1, name);
    // No matching row gives nullopt, and only the first row is read.
    if (!row.step()) {
        return std::nullopt;
    }
    return upload_record{row.text(0), row.text(1), row.integer(2), row.integer(3)};
}

}  // namespace cloverhub::store
