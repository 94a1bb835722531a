#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::store {

/// Who uploaded a stored file, and when.
struct upload_record {
    /// The stored file name, GUID.extension.
    std::string name;
    std::string owner_id;
    std::int64_t size = 0;
    std::int64_t created_at = 0;
};

/// The owners of uploaded files; a file without a record is no one's to attach.
class upload_records {
public:
    /// Works on the given database, which must outlive the store.
    explicit upload_records(database& db) : db_(db) {}

    /// Records a new upload.
    void add(const upload_record& upload);

    /// Finds the record of a stored file name.
    [[nodiscard]] std::optional<upload_record> find(std::string_view name);

private:
    database& db_;
};

}  // namespace cloverhub::store
