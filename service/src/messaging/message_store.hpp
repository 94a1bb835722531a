#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// Where a message was written: a chat room or a direct-message conversation.
enum class channel_kind { room, dm };

/// An attached file.
struct file_attachment {
    std::string url;
    std::string name;
    std::int64_t size = 0;
    std::string content_type;
};

/// One emoji on a message with the users who chose it, in the order they did.
struct reaction_record {
    std::string emoji;
    std::vector<std::string> user_ids;
};

/// A message as stored.
struct message_record {
    std::string id;
    channel_kind kind = channel_kind::room;
    std::string channel_id;
    std::string author_id;
    std::string content;
    std::optional<std::string> reply_to_message_id;
    std::vector<std::string> image_urls;
    std::optional<file_attachment> file;
    std::optional<std::int64_t> video_status;
    std::optional<std::string> mux_playback_id;
    std::int64_t created_at = 0;
    std::optional<std::int64_t> edited_at;
    bool is_deleted = false;
};

/// What writing a message needs.
struct new_message {
    channel_kind kind = channel_kind::room;
    std::string channel_id;
    std::string author_id;
    std::string content;
    std::optional<std::string> reply_to_message_id;
    std::vector<std::string> image_urls;
    std::optional<file_attachment> file;
    std::optional<std::int64_t> video_status;
    std::vector<std::string> mentioned_user_ids;
};

/// One page of a channel's history, oldest first.
struct message_page {
    std::vector<message_record> messages;
    bool has_more = false;
};

/// Messages of chat rooms and direct-message conversations, with their reactions and mentions.
class message_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit message_store(database& db) : db_(db) {}

    /// Stores a message. Its time is never earlier than the channel's newest message, so times
    /// within a channel are unique and serve as paging cursors.
    message_record insert(const new_message& message, std::int64_t now_ms);
    /// Finds a message by id.
    [[nodiscard]] std::optional<message_record> find(std::string_view id);
    /// Returns up to limit messages written before the cursor (or the newest ones), oldest first.
    [[nodiscard]] message_page page(channel_kind kind, std::string_view channel_id,
                                    std::optional<std::int64_t> before_ms, int limit, bool include_deleted);
    /// Returns the newest message of a channel that is not deleted.
    [[nodiscard]] std::optional<message_record> newest(channel_kind kind, std::string_view channel_id);

    /// Replaces the text and marks the message edited.
    void edit(std::string_view id, std::string_view content, std::int64_t now_ms);
    /// Marks the message deleted and forgets its text and attachments.
    void remove(std::string_view id, std::int64_t now_ms);
    /// Sets the state of an attached video.
    void set_video(std::string_view id, std::int64_t status, const std::optional<std::string>& playback_id);

    /// Adds the user's reaction, or takes it back when it exists.
    void toggle_reaction(std::string_view id, std::string_view user_id, std::string_view emoji, std::int64_t now_ms);
    /// Returns the reactions in the order their emoji were first used.
    [[nodiscard]] std::vector<reaction_record> reactions(std::string_view id);
    /// Returns the ids of the users the message mentions.
    [[nodiscard]] std::vector<std::string> mentions(std::string_view id);

private:
    database& db_;
};

/// Returns the stored name of a channel kind ("room" or "dm").
[[nodiscard]] std::string_view channel_name(channel_kind kind);

}  // namespace cloverhub::store
