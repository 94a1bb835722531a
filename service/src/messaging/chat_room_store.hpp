#pragma once

#include "store/database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloverhub::store {

/// A chat room as stored, with the plans that may use it when it is not free.
struct chat_room_record {
    std::string id;
    std::string community_id;
    std::optional<std::string> group_id;
    std::string name;
    std::optional<std::string> description;
    bool is_active = true;
    bool is_admin_only = false;
    bool is_free = true;
    std::int64_t sort_order = 0;
    std::vector<std::string> plan_ids;
};

/// A named group of rooms.
struct chat_room_group_record {
    std::string id;
    std::string community_id;
    std::string name;
    bool is_active = true;
    std::int64_t sort_order = 0;
};

/// The writable fields of a room.
struct chat_room_fields {
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> group_id;
    bool is_active = true;
    bool is_admin_only = false;
    bool is_free = true;
    std::vector<std::string> plan_ids;
};

/// One room's place after a drag and drop.
struct room_position {
    std::string id;
    std::optional<std::string> group_id;
    std::int64_t sort_order = 0;
};

/// A member of a community as the room member list and the event audiences need it.
struct community_member_record {
    std::string user_id;
    int role = 0;
    std::string first_name;
    std::string last_name;
    std::optional<std::string> profile_image_url;
    std::string profile_color;
};

/// Chat rooms, their groups, and each member's read marks and notification choice.
class chat_room_store {
public:
    /// Works on the given database, which must outlive the store.
    explicit chat_room_store(database& db) : db_(db) {}

    /// Lists a community's rooms ordered by group order, then position.
    [[nodiscard]] std::vector<chat_room_record> rooms(std::string_view community_id);
    /// Lists a community's groups in order.
    [[nodiscard]] std::vector<chat_room_group_record> groups(std::string_view community_id);
    /// Finds a room by id.
    [[nodiscard]] std::optional<chat_room_record> find(std::string_view room_id);
    /// Finds a group by id.
    [[nodiscard]] std::optional<chat_room_group_record> find_group(std::string_view group_id);

    /// Creates a room at the end of its list and returns its id.
    std::string create(std::string_view community_id, const chat_room_fields& fields, std::int64_t now_ms);
    /// Replaces a room's fields; a room that changes group moves to the end of its new list.
    void update(std::string_view room_id, const chat_room_fields& fields);
    /// Deletes a room; its messages, read marks and settings go with it.
    void remove(std::string_view room_id);
    /// Applies new positions to rooms of one community.
    void reorder(std::string_view community_id, const std::vector<room_position>& positions);

    /// Creates a group at the end and returns its id.
    std::string create_group(std::string_view community_id, std::string_view name, std::int64_t now_ms);
    /// Renames a group and sets its active flag.
    void update_group(std::string_view group_id, std::string_view name, bool is_active);
    /// Deletes a group; its rooms become ungrouped.
    void remove_group(std::string_view group_id);
    /// Sets the order of groups from a list of ids.
    void reorder_groups(std::string_view community_id, const std::vector<std::string>& group_ids);

    /// Returns when the user last read the room, if ever.
    [[nodiscard]] std::optional<std::int64_t> last_read(std::string_view room_id, std::string_view user_id);
    /// Moves the user's read mark forward to the given time (never backwards).
    void mark_read(std::string_view room_id, std::string_view user_id, std::int64_t at_ms);
    /// Returns true if someone else wrote in the room after the user's read mark.
    [[nodiscard]] bool has_unread(std::string_view room_id, std::string_view user_id);

    /// Returns false when the user switched the room's notifications off.
    [[nodiscard]] bool notifications_enabled(std::string_view room_id, std::string_view user_id);
    /// Flips the room's notifications for the user and returns the new state.
    bool toggle_notifications(std::string_view room_id, std::string_view user_id);

    /// Returns the user ids that switched the room's notifications off.
    [[nodiscard]] std::vector<std::string> muted_users(std::string_view room_id);

    /// Lists a community's members (blocked ones left out) with their roles, by name; with a search text, only those
    /// whose first or last name starts with it, at most limit of them.
    [[nodiscard]] std::vector<community_member_record> members(std::string_view community_id,
                                                               std::string_view search = {}, int limit = -1);

private:
    std::vector<chat_room_record> query_rooms(const std::string& where, std::string_view value);
    void set_plans(std::string_view room_id, const std::vector<std::string>& plan_ids);

    database& db_;
};

}  // namespace cloverhub::store
