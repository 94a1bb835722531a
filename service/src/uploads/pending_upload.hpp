#pragma once

#include "service_context.hpp"
#include "store/database.hpp"
#include "uploads/staged_file.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace cloverhub::api {

/// An upload that is checked and written but not visible yet, and the database work of the
/// request that made it.
///
/// Whatever the request writes between construction and keep() shares one transaction with the
/// upload's record. keep() records the owner, gives the file its real name and commits; a request
/// that throws before then, or while keeping, leaves neither the file nor any row behind.
class pending_upload {
public:
    /// Begins the request's transaction; the file belongs to owner_id once kept.
    pending_upload(service_context& context, uploads::staged_file file, std::string owner_id, std::int64_t size);

    pending_upload(pending_upload&&) noexcept = default;
    pending_upload& operator=(pending_upload&&) = delete;

    /// Returns the address the file will be served at.
    [[nodiscard]] const std::string& url() const { return url_; }

    /// Records the owner, places the file and commits. Call last, once the answer is built.
    void keep();

private:
    service_context* context_;
    std::unique_ptr<store::transaction> work_;
    uploads::staged_file file_;
    std::string owner_id_;
    std::int64_t size_;
    std::string url_;
};

}  // namespace cloverhub::api
