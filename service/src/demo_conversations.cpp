/*
 * Fills the demo world with chat for two seeded communities. Each gets three rooms with backdated
 * lines in the first, and Analytical Engines also gets a paid study room in a group, reactions, a
 * mention with its notification, a direct conversation and a support inbox thread. The function
 * first looks up three demo users by e-mail and the two communities by slug, and returns silently
 * if any is missing or any chat room already exists. Every write after these checks happens inside
 * one transaction that is committed at the end.
 */
#include "demo_conversations.hpp"

#include "account/user_store.hpp"
#include "community/community_store.hpp"
#include "messaging/chat_room_store.hpp"
#include "messaging/dm_store.hpp"
#include "messaging/inbox_store.hpp"
#include "messaging/message_store.hpp"
#include "messaging/message_views.hpp"
#include "messaging/notification_store.hpp"
#include "service_context.hpp"

#include <array>
#include <string_view>

namespace cloverhub {

namespace {

// Minutes in the line tables are multiplied by this to offset timestamps from now.
constexpr std::int64_t minute_ms = 60'000;

struct demo_room {
    std::string_view name;
    std::string_view description;
    bool admin_only;
    bool free;
};

// The first entry becomes the room that receives the demo lines, so "general" must stay first.
constexpr std::array demo_rooms{
    demo_room{"general", "Say hello and talk about anything.", false, true},
    demo_room{"introductions", "New here? Tell everyone who you are.", false, true},
    demo_room{"announcements", "News from the team. Only admins post here.", true, true},
};

// One line of demo chat: who (index into the demo e-mails) says what, how many minutes ago.
struct demo_line {
    std::size_t author;
    std::int64_t minutes_ago;
    std::string_view text;
};

constexpr std::array<std::string_view, 3> demo_emails{"ada@example.com", "grace@example.com", "sam@example.com"};

constexpr std::array engine_lines{
    demo_line{0, 180, "Welcome to Analytical Engines! This room is for anything on your mind."},
    demo_line{2, 170, "Hi all, I'm Sam. Working through the first chapter of the course this week."},
    demo_line{1, 150, "Good to see you here, Sam. Ask away when the loops get confusing."},
    demo_line{0, 45, "Study group tonight at 7 in #study-group for paid members."},
};

constexpr std::array harbour_lines{
    demo_line{1, 240, "Morning run from the lighthouse at 6:30 tomorrow. All paces welcome!"},
    demo_line{0, 200, "I'll be there, probably at the back of the pack."},
    demo_line{2, 90, "Does anyone have a good plan for a first half marathon?"},
};

// Sets only kind, channel, author and text; every other message field keeps its default.
store::new_message plain(store::channel_kind kind, const std::string& channel, const std::string& author,
                         std::string_view text)
{
    store::new_message message;
    message.kind = kind;
    message.channel_id = channel;
    message.author_id = author;
    message.content = std::string{text};
    return message;
}

}  // namespace

void seed_demo_conversations(service_context& context)
{
    std::array<std::string, 3> ids;
    for (std::size_t i = 0; i < demo_emails.size(); ++i) {
        const auto user = store::user_store{context.db()}.find_by_email(demo_emails[i]);
        // A missing demo account ends the seeding before anything is written.
        if (!user) return;
        ids[i] = user->id;
    }
    auto any_room = context.db().prepare("SELECT 1 FROM chat_rooms LIMIT 1");
    // A single existing room in any community is enough to skip everything, which keeps reruns
    // from adding duplicates.
    if (any_room.step()) return;
    const auto engines = store::community_store{context.db()}.find("analytical-engines");
    const auto harbour = store::community_store{context.db()}.find("harbour-runners");
    if (!engines || !harbour) return;

    const auto now = context.now_ms();
    store::transaction work{context.db()};
    store::chat_room_store rooms{context.db()};
    store::message_store messages{context.db()};
    std::string engines_general;
    // Generic over the line array because the two tables differ in length (4 and 3); it returns
    // the id of the first room it creates.
    const auto fill = [&](const store::community_record& community, const auto& lines) {
        std::string general;
        for (const auto& room : demo_rooms) {
            const auto id = rooms.create(community.id,
                                         {std::string{room.name},
                                          std::string{room.description},
                                          std::nullopt,
                                          true,
                                          room.admin_only,
                                          room.free,
                                          {}},
                                         now);
            if (general.empty()) general = id;
        }
        for (const auto& line : lines) {
            // Each line is backdated by its minutes, so 180 minutes ago is now minus 10,800,000
            // ms, and the lines sort in the order listed.
            messages.insert(plain(store::channel_kind::room, general, ids[line.author], line.text),
                            now - line.minutes_ago * minute_ms);
        }
        return general;
    };
    engines_general = fill(*engines, engine_lines);
    fill(*harbour, harbour_lines);

    // A group with a room for paid members shows the plan lock to free members.
    const auto group = rooms.create_group(engines->id, "Learning", now);
    // The fields are positional as above: the room sits in the Learning group, is not admin-only,
    // is not free and lists the plan id demo-plan-supporter.
    rooms.create(
        engines->id,
        {"study-group", "Weekly study sessions for paid members.", group, true, false, false, {"demo-plan-supporter"}},
        now);
    // Fetches a one-message page of the Analytical Engines general room and reacts to its front
    // message as Sam and then Grace; an empty page gets no reactions.
    const auto welcome = messages.page(store::channel_kind::room, engines_general, std::nullopt, 1, false);
    if (!welcome.messages.empty()) {
        messages.toggle_reaction(welcome.messages.front().id, ids[2], "👍", now);
        messages.toggle_reaction(welcome.messages.front().id, ids[1], "🎉", now);
    }

    // A mention of Ada by Grace, with its notification.
    auto mentioning =
        plain(store::channel_kind::room, engines_general, ids[1], "@Ada Lovelace could you pin the course link?");
    mentioning.mentioned_user_ids = {ids[0]};
    // The mention and its notification share one time, twenty minutes ago, and the notification
    // carries the room, community and message ids.
    const auto mention = messages.insert(mentioning, now - 20 * minute_ms);
    store::notification_store notifications{context.db()};
    notifications.add(
        ids[0],
        {"mention", "@Mentioned in #general", "Grace Hopper: @Ada Lovelace could you pin the course link?",
         std::nullopt, "#eb459e", "GH", engines_general, engines->id, mention.id},
        now - 20 * minute_ms);

    // A direct conversation between Sam and Ada.
    const auto conversation = store::dm_store{context.db()}.find_or_create(ids[2], ids[0], now - 60 * minute_ms);
    // The conversation is dated an hour ago, before its two messages at 30 and 25 minutes ago.
    messages.insert(
        plain(store::channel_kind::dm, conversation.id, ids[2], "Hi Ada, thanks for the course. Is chapter 3 out yet?"),
        now - 30 * minute_ms);
    const auto answer = messages.insert(
        plain(store::channel_kind::dm, conversation.id, ids[0], "Next Monday! I'll post in #announcements when it is."),
        now - 25 * minute_ms);
    // Notifies Sam of Ada's reply at the reply's time, linked to the conversation and to the reply
    // message.
    notifications.add(ids[2],
                      {"dm", "Ada Lovelace", std::string{"Next Monday! I'll post in #announcements when it is."},
                       std::nullopt, "#5865f2", "AL", conversation.id, std::nullopt, answer.id},
                      now - 25 * minute_ms);

    // Sam's support thread with the Analytical Engines administrators.
    store::inbox_store inbox{context.db()};
    // Sam's thread and its first message are both dated fifteen minutes ago; the message text is
    // passed twice, with false between the two copies.
    const auto thread = inbox.get_or_create(engines->id, ids[2], now - 15 * minute_ms);
    inbox.add_message(thread, ids[2], "Could I switch my membership to yearly billing?", false,
                      "Could I switch my membership to yearly billing?", now - 15 * minute_ms);
    // Commits every write made since the transaction began.
    work.commit();
}

}  // namespace cloverhub
