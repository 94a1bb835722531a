#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::store {

/// One e-mail the service would have sent.
struct mail_record {
    std::int64_t id = 0;
    std::string recipient;
    std::string purpose;
    std::string subject;
    std::string body;
    std::optional<std::string> link;
    std::int64_t created_at = 0;
};

/// E-mails are never sent; they are kept here so that developers and tests can read them.
class outbox_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit outbox_store(database& db);

    /// Queues one e-mail.
    void add(const mail_record& mail);

    /// Returns the newest e-mail to the address, ignoring case.
    [[nodiscard]] std::optional<mail_record> latest_for(std::string_view recipient);

private:
    database& db_;
};

}  // namespace cloverhub::store
