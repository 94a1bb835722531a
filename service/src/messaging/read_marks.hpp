#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <string_view>

namespace cloverhub::store {

/// Where one kind of channel keeps its users' read marks.
///
/// These names only ever come from constants of the stores, never from input, so
/// building SQL from them cannot change what it does.
struct read_mark_table {
    /// The channel kind as the messages table stores it.
    std::string_view channel_kind;
    /// The table of read marks, keyed by channel and user.
    std::string_view table;
    /// The column of that table that holds the channel id.
    std::string_view channel_column;
};

/// The read marks of one kind of channel: when each user last read each channel.
class read_marks {
public:
    /// Works on the given database, which must outlive this object.
    read_marks(database& db, const read_mark_table& names) : db_(db), names_(names) {}

    /// Moves the user's read mark forward to the given time (never backwards).
    void mark(std::string_view channel_id, std::string_view user_id, std::int64_t at_ms);
    /// Returns true if someone else wrote a message, not deleted, after the user's read mark.
    [[nodiscard]] bool has_unread(std::string_view channel_id, std::string_view user_id);

private:
    database& db_;
    read_mark_table names_;
};

}  // namespace cloverhub::store
