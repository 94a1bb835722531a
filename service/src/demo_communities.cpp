/*
 * Seeds the extra demo communities. It creates four owner accounts and collects the other existing
 * users in e-mail order. It then creates each listed community under its owner, stores its banner
 * colour and lets the first few collected people join. All the communities share one creation
 * time.
 */
#include "demo_communities.hpp"

#include "community/community_store.hpp"
#include "demo_accounts.hpp"
#include "service_context.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace cloverhub {

namespace {

// Positions 0 to 3 in this array are the owner values used in demo_listings.
constexpr std::array demo_owners{
    demo_account{"mira@example.com", "Mira", "Castell", "mira", "Painter, teacher and collector of odd brushes.",
                 "#e91e63"},
    demo_account{"kofi@example.com", "Kofi", "Mensah", "kofi", "Cooks for crowds and writes down what works.",
                 "#ff9800"},
    demo_account{"ilse@example.com", "Ilse", "Varga", "ilse", "Field biologist with a camera always at hand.",
                 "#009688"},
    demo_account{"ravi@example.com", "Ravi", "Lindqvist", "ravi_l", "Plays, records and mixes music in a small flat.",
                 "#673ab7"},
};

struct demo_listing {
    std::string_view name;
    std::string_view category;
    std::string_view description;
    std::string_view banner_color;
    // Index into demo_owners, for example 2 for every community owned by the third account.
    std::size_t owner;
    // How many of the demo people join besides the owner.
    std::size_t members;
};

// The array length is the header's count: a seventeenth initializer fails to compile, while fewer
// would leave value-initialized entries with empty names.
constexpr std::array<demo_listing, demo_extra_community_count> demo_listings{{
    {"Brush & Canvas", "Art & Design",
     "Weekly painting prompts, critiques given kindly and live sessions where we paint the same scene together.",
     "linear-gradient(135deg, #f093fb, #f5576c)", 0, 14},
    {"Sketch a Day", "Art & Design",
     "One small drawing every day, shared before midnight. Streaks, sketchbook tours and a monthly theme.", "#d35400",
     0, 6},
    {"Open Kitchen", "Food & Cooking",
     "Recipes tested for big tables, the stories behind them and a cook-along every Sunday evening for members.",
     "linear-gradient(135deg, #fa709a, #fee140)", 1, 16},
    {"Bread Club", "Food & Cooking",
     "Sourdough starters, crumb shots and the patience to wait for a slow rise. Bakers of every level welcome.",
     "#a0522d", 1, 4},
    {"Wild Lens", "Photography",
     "Wildlife and landscape photography: field trips, gear talk without snobbery and a monthly photo challenge.",
     "linear-gradient(135deg, #4facfe, #00f2fe)", 2, 12},
    {"Night Sky Photos", "Photography",
     "Stars, planets and the long exposures that catch them. Planning tools, processing tips and clear-sky alerts.",
     "#2c3e50", 2, 3},
    {"Field Notes", "Science",
     "Biology from the field: what we found, how we found it and what it means. Reading groups and open questions.",
     "linear-gradient(135deg, #43e97b, #38f9d7)", 2, 9},
    {"Bedroom Studio", "Music",
     "Recording and mixing at home on a budget: arrangements, gear on a shoestring and feedback on your tracks.",
     "linear-gradient(135deg, #a18cd1, #fbc2eb)", 3, 15},
    {"Chord Theory", "Music",
     "Harmony explained with songs you know. Short lessons, ear training games and a monthly writing challenge.",
     "#8e44ad", 3, 7},
    {"Pixel Quest", "Gaming",
     "Retro and indie games: weekly play-alongs, speedrun attempts and reviews of the small games nobody talks about.",
     "linear-gradient(135deg, #89f7fe, #66a6ff)", 3, 11},
    {"Money Basics", "Finance & Investing",
     "Budgets, savings and investing explained plainly. No hype, no tips: just the arithmetic and good habits.",
     "linear-gradient(135deg, #f6d365, #fda085)", 1, 10},
    {"Small Business Circle", "Business",
     "Owners of small shops and studios trading notes on pricing, customers, suppliers and the paperwork between.",
     "#16a085", 1, 5},
    {"Trail Walkers", "Travel",
     "Long-distance walking routes, packing lists and trip reports from the trail, with meet-ups along the way.",
     "#27ae60", 2, 8},
    {"Writers' Desk", "Writing",
     "Short fiction and essays, weekly word counts and gentle critique circles for people finishing their drafts.",
     "#34495e", 0, 13},
    {"Workbench", "DIY & Crafts",
     "Woodwork, repairs and small builds: plans, tool advice and photographs of what went wrong and what went right.",
     "#7f8c8d", 3, 2},
    {"Calm Mornings", "Lifestyle",
     "Slow routines, reading lists and small habits that make the day start well. A quiet corner of the internet.",
     "#bdc3c7", 0, 1},
}};

}  // namespace

void seed_demo_communities(service_context& context, const std::string& password_hash)
{
    const auto now = context.now_ms();
    std::vector<std::string> owners;
    // The owners are created before the people query runs, so they appear in its results and may
    // be asked to join communities.
    for (const auto& owner : demo_owners) owners.push_back(create_demo_account(context, owner, password_hash));
    // The accounts of the sign-in instructions stay out, so they have communities left to find and join.
    std::vector<std::string> people;
    // Ordering by e-mail makes the same people join in the same order each time. With member
    // counts of 14 and 1, the first person in that order joins both communities.
    auto others = context.db().prepare(
        "SELECT id FROM users WHERE email NOT IN ('ada@example.com', 'grace@example.com', 'sam@example.com') "
        "ORDER BY email");
    while (others.step()) people.push_back(others.text(0));

    store::community_store communities{context.db()};
    for (const auto& listing : demo_listings) {
        // The fields are given by position: name, description, category and owner id.
        const auto created = communities.create({std::string{listing.name}, std::string{listing.description},
                                                 std::string{listing.category}, owners[listing.owner]},
                                                now);
        store::community_update look;
        // The banner, either a plain colour or a CSS gradient, is stored under the bannerColor
        // text key once the community exists.
        look.texts.emplace("bannerColor", std::string{listing.banner_color});
        communities.update(created.id, look);
        // The loop stops at the smaller bound, so a listing that asks for 16 members gets fewer
        // when fewer people exist.
        for (std::size_t i = 0; i < listing.members && i < people.size(); ++i) {
            // join leaves the owner as the owner.
            communities.join(created.id, people[i], std::nullopt, now);
        }
    }
}

}  // namespace cloverhub
