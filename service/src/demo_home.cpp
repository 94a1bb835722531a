/*
 * Decorates the Analytical Engines home. It enables a plan-less welcome page holding fixed HTML,
 * stores social links as community text fields and backdates two communities by rewriting
 * created_at. Nothing happens when Analytical Engines is missing.
 */
#include "demo_home.hpp"

#include "community/community_store.hpp"
#include "community/welcome_page_store.hpp"
#include "service_context.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace cloverhub {

namespace {

// 86,400,000 ms, so found_at with 730 days sets created_at about two years before now.
constexpr std::int64_t day_ms = 24LL * 60 * 60 * 1000;

constexpr std::string_view engines_welcome =
    "<h2>Welcome to Analytical Engines</h2>"
    "<p>We read the old notes on the engines together and build small programs in their spirit.</p>"
    "<ol><li>Say hello in <strong>#general</strong>.</li>"
    "<li>Read the pinned post on the first table of Bernoulli numbers.</li>"
    "<li>Pick a course when you are ready.</li></ol>"
    "<p>Questions go to the support inbox; the administrators answer within a day.</p>";

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> engines_links{{
    {"twitterHandle", "engines_club"},
    {"youTubeUrl", "https://video.example.com/@analytical-engines"},
    {"gitHubHandle", "analytical-engines"},
    {"discordUrl", "https://chat.example.com/invite/engines"},
}};

void found_at(service_context& context, std::string_view slug, std::int64_t days_ago)
{
    auto statement = context.db().prepare("UPDATE communities SET created_at = ? WHERE slug = ?");
    // A slug that matches no row updates nothing and raises no error.
    statement.bind(1, context.now_ms() - days_ago * day_ms).bind(2, slug);
    statement.run();
}

}  // namespace

void seed_demo_home(service_context& context)
{
    store::community_store communities{context.db()};
    const auto engines = communities.find("analytical-engines");
    if (!engines) return;
    store::welcome_page_store pages{context.db()};
    // The plan-less page is the one shown_to falls back to for every plan. get_or_create leaves a
    // new page disabled, so update must switch it on.
    const auto page = pages.get_or_create(engines->id, std::nullopt, context.now_ms());
    pages.update(page.id, engines_welcome, true, context.now_ms());

    store::community_update links;
    for (const auto& [field, value] : engines_links) links.texts.emplace(std::string{field}, std::string{value});
    communities.update(engines->id, links);

    found_at(context, "analytical-engines", 730);
    found_at(context, "harbour-runners", 365);
}

}  // namespace cloverhub
