#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A direct-message conversation between two users.
struct conversation_record {
    std::string id;
    std::string first_user_id;
    std::string second_user_id;
    std::int64_t created_at = 0;
    /// Time of the newest message that is not deleted, if any.
    std::optional<std::int64_t> last_message_at;

    /// Returns the participant that is not the given user.
    [[nodiscard]] const std::string& other_than(std::string_view user_id) const
    {
        return first_user_id == user_id ? second_user_id : first_user_id;
    }
    /// Returns true if the user takes part in the conversation.
    [[nodiscard]] bool has(std::string_view user_id) const
    {
        return first_user_id == user_id || second_user_id == user_id;
    }
};

/// Direct-message conversations and their read marks; the messages live in the message store.
class dm_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit dm_store(database& db) : db_(db) {}

    /// Finds a conversation by id.
    [[nodiscard]] std::optional<conversation_record> find(std::string_view id);
    /// Returns the conversation of two users, creating it when they have none.
    conversation_record find_or_create(std::string_view user_id, std::string_view other_id, std::int64_t now_ms);
    /// Lists the user's conversations, the most recently active first.
    [[nodiscard]] std::vector<conversation_record> for_user(std::string_view user_id);

    /// Moves the user's read mark forward to the given time.
    void mark_read(std::string_view conversation_id, std::string_view user_id, std::int64_t at_ms);
    /// Returns true if the other participant wrote after the user's read mark.
    [[nodiscard]] bool has_unread(std::string_view conversation_id, std::string_view user_id);

private:
    database& db_;
};

}  // namespace cloverhub::store
