/*
 * Builds the whole demo world on a database with no users, and otherwise only tops up an existing
 * one. On an empty database it creates the three base accounts with profile details, the two base
 * communities with their banner colours and memberships, and then calls the other demo seeds in a
 * fixed order inside one transaction committed at the end. That order carries dependencies: plans
 * come before members, whose subscriptions name the Supporter plan by id, and before posts, whose
 * paid entries need a paid plan; members come before posts, which look up the member emails.
 */
#include "demo_seed.hpp"

#include "commerce/demo_commerce.hpp"
#include "community/community_store.hpp"
#include "demo_accounts.hpp"
#include "demo_communities.hpp"
#include "demo_conversations.hpp"
#include "demo_home.hpp"
#include "demo_members.hpp"
#include "demo_plans.hpp"
#include "demo_posts.hpp"
#include "events/demo_events.hpp"
#include "learning/demo_learning.hpp"
#include "media/demo_media.hpp"

#include "account/user_store.hpp"
#include "service_context.hpp"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace cloverhub {

namespace {

// Position matters: demo_communities.owner indexes this table, demo_profile_details follows its
// order, and ids[2] is made a paid member of the first community.
constexpr std::array demo_users{
    demo_account{"ada@example.com", "Ada", "Lovelace", "ada",
                 "Writes about computing machines and teaches the Engines course.", "#5865f2"},
    demo_account{"grace@example.com", "Grace", "Hopper", "grace",
                 "Runs the Harbour Runners club. Early riser, late debugger.", "#eb459e"},
    demo_account{"sam@example.com", "Sam", "Rivera", "sam_rivera",
                 "Learning to code and training for a first half marathon.", "#3ba55c"},
};

// Details of the three demo profiles, in the order of demo_users: location, web site and links.
constexpr std::array<std::array<std::pair<std::string_view, std::string_view>, 4>, 3> demo_profile_details{{
    {{{"location", "London, UK"},
      {"website", "https://ada.example.com"},
      {"gitHubHandle", "ada-engines"},
      {"linkedInUrl", "https://linkedin.example.com/in/ada"}}},
    {{{"location", "Arlington, VA"},
      {"website", "https://www.harbour-runners.example.org/"},
      {"twitterHandle", "gracehopper"},
      {"youTubeUrl", "https://video.example.org/@harbour-runners"}}},
    {{{"location", "Lisbon, Portugal"},
      {"website", "https://sam.example.net"},
      {"twitterHandle", "sam_rivera"},
      {"gitHubHandle", "sam-rivera"}}},
}};

// Pairs detail row i with ids[i], stopping at the shorter of the two; each row becomes the text
// fields of one profile update.
void add_profile_details(service_context& context, const std::vector<std::string>& ids)
{
    for (std::size_t i = 0; i < demo_profile_details.size() && i < ids.size(); ++i) {
        store::profile_update details;
        for (const auto& [field, value] : demo_profile_details[i]) {
            details.texts.emplace(std::string{field}, std::string{value});
        }
        store::user_store{context.db()}.update_profile(ids[i], details);
    }
}

// A failed hash is turned into a runtime_error; thrown here, it ends seed_demo_world before
// work.commit().
std::string password_hash(service_context& context)
{
    auto hash = context.passwords()->hash(demo_password);
    if (!hash) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return std::move(*hash);
}

struct demo_community {
    std::string_view name;
    std::string_view category;
    std::string_view description;
    std::string_view banner_color;
    std::size_t owner;
};

// owner indexes demo_users, and so ids.
constexpr std::array demo_communities{
    demo_community{"Analytical Engines", "Technology",
                   "A friendly place to learn programming from first principles: weekly "
                   "posts, study groups in the chat rooms and a course on how computers think.",
                   "linear-gradient(135deg, #667eea, #764ba2)", 0},
    demo_community{"Harbour Runners", "Fitness & Health",
                   "Training plans, race reports and early-morning group runs along the "
                   "harbour. Beginners welcome: every pace has a place in this club.",
                   "linear-gradient(135deg, #43e97b, #38f9d7)", 1},
};

}  // namespace

void seed_demo_world(service_context& context)
{
    // Any user row means the world exists already: only the plans and conversations steps run, and
    // seed_demo_plans returns at once if any plan is present.
    auto any_user = context.db().prepare("SELECT 1 FROM users LIMIT 1");
    if (any_user.step()) {
        seed_demo_plans(context);
        seed_demo_conversations(context);
        return;
    }
    const auto now = context.now_ms();
    store::transaction work{context.db()};
    std::vector<std::string> ids;
    // ids follows demo_users order; password_hash runs once per account here.
    for (const auto& user : demo_users) {
        ids.push_back(create_demo_account(context, user, password_hash(context)));
    }
    add_profile_details(context, ids);
    for (const auto& community : demo_communities) {
        const auto created = store::community_store{context.db()}.create(
            {std::string{community.name}, std::string{community.description}, std::string{community.category},
             ids[community.owner]},
            now);
        store::community_update look;
        look.texts.emplace("bannerColor", std::string{community.banner_color});
        store::community_store{context.db()}.update(created.id, look);
        // Everyone belongs to both communities; Sam is a paid member of the first.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The owner is skipped; only the other accounts are joined here.
            if (i != community.owner) {
                store::community_store{context.db()}.join(created.id, ids[i], std::nullopt, now);
            }
        }
    }
    // ids[2] is the third demo user, made a paid member of the first community.
    const auto first = store::community_store{context.db()}.find("analytical-engines");
    store::community_store{context.db()}.set_role(first->id, ids[2], store::community_role::paid_member, now);
    // Plans before members and posts, which refer to them.
    seed_demo_plans(context);
    seed_demo_conversations(context);
    // One hash serves all of them: hashing is slow on purpose, and they share the password.
    const auto hash = password_hash(context);
    seed_demo_members(context, hash);
    seed_demo_communities(context, hash);
    seed_demo_posts(context);
    seed_demo_learning(context);
    seed_demo_events(context);
    seed_demo_media(context);
    seed_demo_commerce(context);
    seed_demo_home(context);
    // Everything written above lands in the database together at this commit.
    work.commit();
}

}  // namespace cloverhub
