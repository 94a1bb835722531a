/*
 * Answers the hub's access questions from the service database, opening the store each question
 * needs on the context's database. readers is the fan-out path: for one group and a whole list of
 * users, it returns one answer per user, in the order of the input ids, all inside a single read
 * transaction. The other three methods are single lookups for a first name, a user's communities
 * and whether a session is active.
 */
#include "hub/store_directory.hpp"

#include "account/session_store.hpp"
#include "account/user_store.hpp"
#include "community/community_store.hpp"
#include "messaging/chat_room_store.hpp"
#include "messaging/dm_store.hpp"
#include "messaging/inbox_store.hpp"
#include "messaging/room_access.hpp"
#include "store/database.hpp"

namespace cloverhub::hub {

namespace {

// True only when the conversation exists and lists the user, so an unknown conversation id answers
// false.
bool is_conversation_participant(service_context& context, std::string_view user_id, std::string_view id)
{
    const auto conversation = store::dm_store{context.db()}.find(id);
    return conversation && conversation->has(user_id);
}

// A thread is read by its member, while still a member, and by the community's administrators.
bool may_read_inbox_thread(service_context& context, std::string_view user_id, std::string_view id)
{
    const auto thread = store::inbox_store{context.db()}.find(id);
    if (!thread) return false;
    const auto role = store::community_store{context.db()}.role_of(thread->community_id, user_id);
    // A plain member passes only through the first test, and an admin reading someone else's
    // thread passes only through the second; both tests fail once role_of finds no role in the
    // thread's community.
    return role && (thread->member_id == user_id || *role >= store::community_role::admin);
}

}  // namespace

std::vector<bool> store_directory::readers(group_kind kind, std::string_view id,
                                           const std::vector<std::string>& user_ids)
{
    // One read transaction for the whole fan-out: on its own, every statement takes and drops
    // the database file's locks, which costs more than the lookup.
    store::transaction reading{context_.db()};
    std::vector<bool> allowed;
    allowed.reserve(user_ids.size());
    // each runs the chosen test once per user, in input order, so every branch fills allowed with
    // exactly user_ids.size() answers, and allowed[i] answers for user_ids[i].
    const auto each = [&](const auto& may_read) {
        for (const auto& user : user_ids) allowed.push_back(may_read(user));
    };
    switch (kind) {
        case group_kind::community:
        case group_kind::inbox_admin: {
            // The community is looked up once for the whole list; when it is unknown, every user
            // gets false.
            const auto community = store::community_store{context_.db()}.find(id);
            each([&](const std::string& user) {
                const auto role =
                    community ? store::community_store{context_.db()}.role_of(community->id, user) : std::nullopt;
                // The community kind admits any role, while inbox_admin admits only admin and
                // above; for example, a plain member gets true for community and false for
                // inbox_admin.
                return role && (kind == group_kind::community || *role >= store::community_role::admin);
            });
            break;
        }
        case group_kind::room: {
            const auto room = store::chat_room_store{context_.db()}.find(id);
            each([&](const std::string& user) {
                // An unknown room denies everyone; otherwise the room's own permission rule
                // decides for each user.
                return room && api::room_permission_for(context_, *room, user).can_read;
            });
            break;
        }
        case group_kind::dm_conversation:
            each([&](const std::string& user) { return is_conversation_participant(context_, user, id); });
            break;
        case group_kind::inbox_thread:
            each([&](const std::string& user) { return may_read_inbox_thread(context_, user, id); });
            break;
    }
    reading.commit();
    return allowed;
}

std::string store_directory::first_name(std::string_view user_id)
{
    const auto user = store::user_store{context_.db()}.find_by_id(user_id);
    // An unknown user yields an empty name.
    return user ? user->first_name : std::string{};
}

std::vector<std::string> store_directory::communities_of(std::string_view user_id)
{
    std::vector<std::string> ids;
    for (const auto& membership : store::community_store{context_.db()}.for_member(user_id))
        ids.push_back(membership.community.id);
    return ids;
}

bool store_directory::session_active(std::string_view session_id, std::string_view user_id)
{
    // Activity is judged against the context's current clock, so the same session can give a
    // different answer later.
    return store::session_store{context_.db()}.is_active(session_id, user_id, context_.now_ms());
}

}  // namespace cloverhub::hub
