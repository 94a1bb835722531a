/*
 * Holds a staged upload inside an open database transaction until keep records it, places the file
 * and commits, in that order.
 */
#include "uploads/pending_upload.hpp"

#include "uploads/upload_records.hpp"

#include <stdexcept>

namespace cloverhub::api {

// The transaction opens here, so the record that keep adds belongs to it and is committed together
// with the file's placement.
pending_upload::pending_upload(service_context& context, uploads::staged_file file, std::string owner_id,
                               std::int64_t size)
    : context_(&context),
      work_(std::make_unique<store::transaction>(context.db())),
      file_(std::move(file)),
      owner_id_(std::move(owner_id)),
      size_(size),
      url_(context.public_url() + "/uploads/" + file_.name())
{
}

void pending_upload::keep()
{
    store::upload_records{context_->db()}.add({file_.name(), owner_id_, size_, context_->now_ms()});
    // The file is placed only after its record is written. A placing failure throws before the
    // commit is reached.
    if (const auto placed = file_.place(); !placed) {
        throw std::runtime_error(placed.error());
    }
    try {
        work_->commit();
    } catch (...) {
        // Nothing names the file now, so it must not stay.
        file_.withdraw();
        throw;
    }
}

}  // namespace cloverhub::api
