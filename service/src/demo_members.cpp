/*
 * Seeds extra members into the analytical-engines community: ten accounts from the demo_members
 * table, each joined at a back-dated time and promoted when its role is not plain member. It then
 * gives the first of them and the existing sam account monthly Supporter subscriptions with
 * back-dated payments, writes a three-message direct conversation between that first member and
 * ada, and opens two inbox threads, one answered and one not. Every timestamp is an offset back
 * from a single now taken from the context. Subscriptions name the plan by the fixed id
 * demo-plan-supporter, which seed_demo_plans gives the Analytical Engines paid plan, so
 * seed_demo_world runs that seed first.
 */
#include "demo_members.hpp"

#include "account/user_store.hpp"
#include "commerce/subscription_store.hpp"
#include "community/community_store.hpp"
#include "demo_accounts.hpp"
#include "messaging/dm_store.hpp"
#include "messaging/inbox_store.hpp"
#include "messaging/message_store.hpp"
#include "service_context.hpp"

#include <array>
#include <string_view>

namespace cloverhub {

namespace {

// Millisecond spans for turning the tables' minute and day offsets into timestamps; one minute is
// 60'000 ms, so day_ms is 86'400'000.
constexpr std::int64_t minute_ms = 60'000;
constexpr std::int64_t day_ms = 24 * 60 * minute_ms;
// The Supporter plan's monthly price, in cents.
constexpr std::int64_t supporter_cents = 900;

// One row of the seed: the account to create, the role it gets in the community and how far back
// its join time lies.
struct demo_member {
    demo_account account;
    store::community_role role;
    // Spread over two months, so that "new this month" picks out some of them.
    std::int64_t joined_days_ago;
};

// Order matters: seed_demo_members takes ids[0], ids[3] and ids[4] by position for the
// subscription, the direct conversation and the support threads, so inserting or reordering rows
// changes who those are.
constexpr std::array demo_members{
    demo_member{{"lin@example.com", "Lin", "Zhou", "", "", "#faa61a"}, store::community_role::paid_member, 52},
    demo_member{{"priya@example.com", "Priya", "Natarajan", "", "", "#9b59b6"}, store::community_role::paid_member, 41},
    demo_member{{"tomas@example.com", "Tomás", "Herrera", "", "", "#1abc9c"}, store::community_role::paid_member, 12},
    demo_member{{"fatima@example.com", "Fatima", "Okafor", "", "", "#e67e22"}, store::community_role::member, 35},
    demo_member{{"jonas@example.com", "Jonas", "Berg", "", "", "#3498db"}, store::community_role::member, 20},
    demo_member{{"mei@example.com", "Mei", "Tanaka", "", "", "#e91e63"}, store::community_role::member, 9},
    demo_member{{"kwame@example.com", "Kwame", "Mensah", "", "", "#2ecc71"}, store::community_role::member, 6},
    demo_member{{"elena@example.com", "Elena", "Petrova", "", "", "#607d8b"}, store::community_role::member, 4},
    demo_member{{"noah@example.com", "Noah", "Williams", "", "", "#ff7043"}, store::community_role::member, 2},
    demo_member{{"sofia@example.com", "Sofia", "Rossi", "", "", "#8bc34a"}, store::community_role::member, 1},
};

// A monthly Supporter subscription that began the given number of days ago, with one payment
// for each month begun since.
void subscribe(service_context& context, std::string_view community_id, const std::string& user_id,
               std::int64_t days_ago)
{
    const auto now = context.now_ms();
    const auto started = now - days_ago * day_ms;
    // One payment per started 30-day month, counting the first: days_ago 52 gives 52 / 30 + 1 = 2
    // months, so payments at the start and 30 days later, and the later time handed to add is
    // started + 60 days, 8 days from now. Days_ago 40 gives the same two payments and a time 20
    // days ahead.
    const auto months = days_ago / 30 + 1;
    store::subscription_store subscriptions{context.db()};
    // The plan is named by the fixed id that seed_demo_plans gives the Analytical Engines paid
    // plan; the returned id ties each payment to this subscription.
    const auto id = subscriptions.add({{},
                                       std::string{community_id},
                                       user_id,
                                       "demo-plan-supporter",
                                       {},
                                       supporter_cents,
                                       "month",
                                       "active",
                                       false,
                                       started + months * 30 * day_ms,
                                       started});
    // Payments fall exactly 30 days apart from started; the last one is at most days_ago back, so
    // none lands after now.
    for (std::int64_t month = 0; month < months; ++month) {
        subscriptions.add_payment({{},
                                   std::string{community_id},
                                   user_id,
                                   id,
                                   "subscription",
                                   "Supporter (monthly)",
                                   supporter_cents,
                                   started + month * 30 * day_ms});
    }
}

}  // namespace

void seed_demo_members(service_context& context, const std::string& password_hash)
{
    // Without the community or either base account there is nothing to attach members to, so the
    // whole seed is skipped, accounts included.
    const auto engines = store::community_store{context.db()}.find("analytical-engines");
    const auto ada = store::user_store{context.db()}.find_by_email("ada@example.com");
    const auto sam = store::user_store{context.db()}.find_by_email("sam@example.com");
    if (!engines || !ada || !sam) return;
    const auto now = context.now_ms();
    store::community_store communities{context.db()};
    std::vector<std::string> ids;
    // Each account is created with the shared hash, joined at its back-dated time, and only then
    // given a non-member role, so set_role acts on an existing membership.
    for (const auto& member : demo_members) {
        ids.push_back(create_demo_account(context, member.account, password_hash));
        communities.join(engines->id, ids.back(), std::nullopt, now - member.joined_days_ago * day_ms);
        if (member.role != store::community_role::member) {
            communities.set_role(engines->id, ids.back(), member.role, now);
        }
    }
    // Positions 0, 3 and 4 in demo_members.
    const auto& lin = ids[0];
    const auto& fatima = ids[3];
    const auto& jonas = ids[4];
    // The first member's subscription starts on its join day; sam comes from the base seed and
    // gets a subscription starting 40 days back.
    subscribe(context, engines->id, lin, demo_members[0].joined_days_ago);
    subscribe(context, engines->id, sam->id, 40);

    // Lin asks Ada something in a direct conversation.
    store::message_store messages{context.db()};
    // The conversation is stamped three days ago, the time of its first message.
    const auto conversation = store::dm_store{context.db()}.find_or_create(lin, ada->id, now - 3 * day_ms);
    // Captures conversation and messages by reference, so it may only run while both are alive;
    // minutes_ago counts back from now.
    const auto say = [&](const std::string& author, std::string_view text, std::int64_t minutes_ago) {
        store::new_message message;
        message.kind = store::channel_kind::dm;
        message.channel_id = conversation.id;
        message.author_id = author;
        message.content = std::string{text};
        messages.insert(message, now - minutes_ago * minute_ms);
    };
    // Offsets of 3 days, then 30 and 35 minutes less: the reply comes 30 minutes after the
    // question and the thanks 5 minutes after that.
    say(lin, "Hi Ada! Will the study group recordings be posted somewhere?", 3 * 24 * 60);
    say(ada->id, "Yes, in the Learning group by Friday.", 3 * 24 * 60 - 30);
    say(lin, "Perfect, thank you!", 3 * 24 * 60 - 35);

    // Two support threads: one answered, one waiting for the administrators.
    store::inbox_store inbox{context.db()};
    // Thread opened two days ago; the admin reply is stamped 45 minutes after the question.
    const auto answered = inbox.get_or_create(engines->id, fatima, now - 2 * day_ms);
    inbox.add_message(answered, fatima, "I can't find last week's exercise sheet.", false,
                      "I can't find last week's exercise sheet.", now - 2 * day_ms);
    inbox.add_message(answered, ada->id, "It's pinned in #general now. Happy coding!", false,
                      "It's pinned in #general now. Happy coding!", now - 2 * day_ms + 45 * minute_ms);
    // Only the member's message is added, so this thread stays without an answer.
    const auto waiting = inbox.get_or_create(engines->id, jonas, now - 90 * minute_ms);
    inbox.add_message(waiting, jonas, "Is there a beginners' session this month?", false,
                      "Is there a beginners' session this month?", now - 90 * minute_ms);
}

}  // namespace cloverhub
