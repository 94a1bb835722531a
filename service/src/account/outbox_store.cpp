/*
 * Keeps e-mails in the outbox table and reads back the newest one for an address. add writes every
 * field except id, which the database assigns. latest_for takes the single row with the highest id
 * for that exact recipient string.
 */
#include "account/outbox_store.hpp"

namespace cloverhub::store {

outbox_store::outbox_store(database& db) : db_(db)
{
}

void outbox_store::add(const mail_record& mail)
{
    auto insert = db_.prepare(
        "INSERT INTO outbox (recipient, purpose, subject, body, link, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, mail.recipient).bind(2, mail.purpose).bind(3, mail.subject);
    insert.bind(4, mail.body).bind(5, mail.link).bind(6, mail.created_at);
    insert.run();
}

std::optional<mail_record> outbox_store::latest_for(std::string_view recipient)
{
    auto query = db_.prepare(
        "SELECT id, recipient, purpose, subject, body, link, created_at FROM outbox "
        "WHERE recipient = ? ORDER BY id DESC LIMIT 1");
    query.bind(1, recipient);
    if (!query.step()) {
        return std::nullopt;
    }
    // The column order of the SELECT must match the member order of mail_record, because this is
    // aggregate initialisation.
    return mail_record{query.integer(0), query.text(1),          query.text(2),   query.text(3),
                       query.text(4),    query.optional_text(5), query.integer(6)};
}

}  // namespace cloverhub::store
