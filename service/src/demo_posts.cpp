/*
 * Seeds demo posts, comments, reactions and status posts from constant tables, resolving authors
 * by email through a small cache. seed_demo_posts creates the posts first and records each created
 * id, or an empty slot for a skipped post, at the post's table position; the comment and reaction
 * tables name posts by that position and are dropped without notice when the post or person is
 * missing. A post whose content holds the picture marker gets a generated gradient PNG stored as
 * an upload, but only when the service's public address is known before it listens; otherwise the
 * marker is removed. Paid posts are locked to the community's first paid plan and skipped when it
 * has none.
 */
#include "demo_posts.hpp"

#include "account/user_store.hpp"
#include "commerce/billing_plan_store.hpp"
#include "community/community_store.hpp"
#include "demo_image.hpp"
#include "posts/engagement_store.hpp"
#include "posts/post_store.hpp"
#include "posts/status_post_store.hpp"
#include "server.hpp"
#include "service_context.hpp"
#include "uploads/upload_records.hpp"

#include <boost/asio/ip/address.hpp>

#include <array>
#include <map>
#include <optional>
#include <string_view>

namespace cloverhub {

namespace {

// Millisecond spans for back-dating posts by days and status posts by hours.
constexpr std::int64_t hour_ms = 60 * 60'000;
constexpr std::int64_t day_ms = 24 * hour_ms;

// Where a post's picture goes; removed when the seed could not make one.
constexpr std::string_view picture_marker = "<!--picture-->";

// One post to seed; author is an email resolved through demo_people.
struct demo_post {
    std::string_view community_slug;
    std::string_view author;
    std::string_view title;
    std::string_view excerpt;
    std::string_view content;
    // Days since publication; none for a draft.
    std::optional<int> days_ago;
    // Limited to the community's paid plan.
    bool paid;
};

// demo_comments and demo_reactions refer to these positions: 0 and 1 are the first two Analytical
// Engines posts, 2 its paid post, 3 its draft, 4 and 5 the first two Harbour Runners posts and 6
// its paid post. Only position 0 carries the picture marker.
constexpr std::array demo_posts{
    demo_post{"analytical-engines", "ada@example.com", "Welcome to Analytical Engines",
              "What this community is for, how the course works and where to start.",
              "<h2>Start here</h2><p>Welcome! This is a place to learn programming from first principles, one "
              "small machine at a time.</p><!--picture--><h3>How it works</h3><ul><li><p>A new post every week, "
              "with an exercise at the end.</p></li><li><p>Questions go in <strong>#general</strong>; study "
              "sessions happen in #study-group.</p></li><li><p>Supporters get the study notes and the monthly live "
              "session.</p></li></ul><p>New to all of this? The <a href=\"https://example.com/engines/reading-list\">"
              "reading list</a> is a gentle first step.</p>",
              6, false},
    demo_post{"analytical-engines", "ada@example.com", "Loops, explained with a loom",
              "A punched-card loom repeats a pattern; so does a loop. Here is how to read one.",
              "<h2>Patterns that repeat</h2><p>A loom reads a chain of cards and weaves the same pattern again and "
              "again. A <code>for</code> loop does the same with instructions.</p><ol><li><p>Set a counter.</p></li>"
              "<li><p>Check whether to go on.</p></li><li><p>Do the work, then move the counter.</p></li></ol>"
              "<blockquote><p>Every loop is a promise to stop.</p></blockquote><pre><code>for (let card = 1; card "
              "&lt;= 4; card++) {\n  weave(card);\n}</code></pre><h3>Exercise</h3><p>Write a loop that prints the "
              "first ten square numbers.</p>",
              4, false},
    demo_post{"analytical-engines", "ada@example.com", "Study notes: the first program",
              "The full notes from this month's live session, with the annotated program and three extra exercises.",
              "<h2>The first program</h2><p>This month we walked through the first published program, line by "
              "line, and rebuilt it in a modern language.</p><h3>What we covered</h3><ul><li><p>Variables as "
              "columns of wheels.</p></li><li><p>The operation cards and the variable cards.</p></li><li><p>Why "
              "the program loops, and how it knows when to stop.</p></li></ul><h3>Extra exercises</h3><ol><li><p>"
              "Compute the first five results by hand.</p></li><li><p>Find the step that repeats.</p></li><li><p>"
              "Rewrite it with a function.</p></li></ol>",
              2, true},
    demo_post{"analytical-engines", "ada@example.com", "Recursion without tears",
              "Next week: functions that call themselves, and how to keep them from running forever.",
              "<h2>Coming next week</h2><p>Recursion, with pictures.</p>", std::nullopt, false},
    demo_post{"harbour-runners", "grace@example.com", "Your first 5K: a four-week plan",
              "Three short runs a week and one rest day between them: a plan anyone can start on Monday.",
              "<h2>Four weeks to 5K</h2><p>Every session starts with five minutes of brisk walking.</p><ol><li><p>"
              "Week 1: run 1 minute, walk 2, eight times.</p></li><li><p>Week 2: run 3 minutes, walk 2, five "
              "times.</p></li><li><p>Week 3: run 5 minutes, walk 1, four times.</p></li><li><p>Week 4: run "
              "5K.</p></li></ol><h3>Kit</h3><ul><li><p>Shoes that fit.</p></li><li><p>A water bottle.</p></li>"
              "</ul><p>Join the Saturday group run: details on the <a href=\"https://example.com/harbour/runs\">club "
              "calendar</a>.</p>",
              5, false},
    demo_post{"harbour-runners", "grace@example.com", "Race report: the harbour half",
              "Windy, cold and a personal best anyway. How the race went, mile by mile.",
              "<h2>Race day</h2><p>The wind came off the water for the first six miles, so we ran in a pack and "
              "took turns at the front.</p><h3>Splits</h3><ul><li><p>Miles 1-6: steady.</p></li><li><p>Miles "
              "7-10: the wind at our backs.</p></li><li><p>The last 5K: everything left.</p></li></ul><p><em>"
              "Personal best by two minutes.</em></p>",
              3, false},
    demo_post{"harbour-runners", "grace@example.com", "Crew sessions: intervals on the pier",
              "This month's interval plan for the Crew, with paces for every group.",
              "<h2>Intervals</h2><p>Six times 800 metres at 5K pace, two minutes of jogging between them.</p><ul>"
              "<li><p>Group A: 3:20 per 800.</p></li><li><p>Group B: 3:45 per 800.</p></li><li><p>Group C: 4:10 "
              "per 800.</p></li></ul>",
              1, true},
};

// Comments and reactions name their post by its place in demo_posts.
struct demo_comment {
    // Index into demo_posts; it must stay below that table's size, since seed_demo_posts indexes
    // ids with it directly.
    std::size_t post;
    std::string_view author;
    std::string_view text;
};

// No row names post 3 or 6, so the draft and the Harbour Runners paid post get no comments.
constexpr std::array demo_comments{
    demo_comment{0, "sam@example.com", "Thanks Ada! Starting with the reading list tonight."},
    demo_comment{0, "grace@example.com", "Lovely to see this community growing."},
    demo_comment{0, "lin@example.com", "The weekly exercise is exactly what I needed."},
    demo_comment{1, "priya@example.com", "The loom picture finally made loops click for me."},
    demo_comment{1, "sam@example.com", "My squares loop printed 0 to 81 first. Off by one!"},
    demo_comment{1, "ada@example.com", "Classic! Start the counter at 1 and you're there."},
    demo_comment{2, "lin@example.com", "The annotated program is brilliant, thank you."},
    demo_comment{4, "sam@example.com", "Week two done. The intervals were tough!"},
    demo_comment{4, "ada@example.com", "Signed up for the Saturday run."},
    demo_comment{5, "sam@example.com", "Congratulations on the personal best, Grace!"},
};

struct demo_reaction {
    std::size_t post;
    std::string_view who;
    std::string_view kind;
};

// No (post, person, kind) triple repeats, so each toggle call meets a new combination.
constexpr std::array demo_reactions{
    demo_reaction{0, "sam@example.com", "Heart"},    demo_reaction{0, "grace@example.com", "ThumbsUp"},
    demo_reaction{0, "lin@example.com", "ThumbsUp"}, demo_reaction{0, "priya@example.com", "Heart"},
    demo_reaction{0, "tomas@example.com", "Wow"},    demo_reaction{1, "sam@example.com", "Laugh"},
    demo_reaction{1, "lin@example.com", "ThumbsUp"}, demo_reaction{1, "fatima@example.com", "ThumbsUp"},
    demo_reaction{2, "sam@example.com", "Heart"},    demo_reaction{2, "lin@example.com", "Heart"},
    demo_reaction{4, "sam@example.com", "ThumbsUp"}, demo_reaction{4, "ada@example.com", "Heart"},
    demo_reaction{5, "ada@example.com", "Wow"},      demo_reaction{5, "sam@example.com", "Heart"},
};

struct demo_status {
    std::string_view author;
    std::string_view text;
    int hours_ago;
};

// The extra comment and reaction at the end of seed_demo_posts go to whichever status is created
// first, which is this first row whenever its author exists.
constexpr std::array demo_statuses{
    demo_status{"sam@example.com", "Ran my first 10K along the harbour this morning. Legs are jelly, heart is full.",
                20},
    demo_status{"ada@example.com", "Notes for next week's post are done. Recursion, with pictures.", 44},
    demo_status{"grace@example.com", "Sunrise from the lighthouse at 6:30. Worth the early alarm.", 70},
};

// The demo people by address, looked up once.
class demo_people {
public:
    // Holds its own user_store on the context's database; the cache lives as long as this object,
    // one seed run.
    explicit demo_people(service_context& context) : users_(context.db()) {}

    // Found ids are cached under the email; a miss is not, so an unknown email goes to the store
    // every time. The std::less<> comparator lets find take the string_view without building a
    // string.
    std::optional<std::string> id(std::string_view email)
    {
        if (const auto known = ids_.find(email); known != ids_.end()) return known->second;
        const auto user = users_.find_by_email(email);
        if (!user) return std::nullopt;
        ids_.emplace(std::string{email}, user->id);
        return user->id;
    }

private:
    store::user_store users_;
    std::map<std::string, std::string, std::less<>> ids_;
};

// The address the service will be reached at, when it is known before the service listens: the
// demo picture is stored in the post as a whole address, as the upload endpoints hand them out.
std::optional<std::string> known_public_url(const service_context& context)
{
    // Port 0 means the port is picked only when the service listens, and an address make_address
    // cannot parse gives no URL either; both return nullopt, so no picture is made.
    const auto& options = context.options();
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(options.address, error);
    if (options.port == 0 || error) return std::nullopt;
    return base_url({address, options.port});
}

// Stores the demo picture as the owner's upload and returns its address, if the address is known.
std::optional<std::string> demo_picture(service_context& context, const std::string& owner_id)
{
    const auto base = known_public_url(context);
    if (!base) return std::nullopt;
    // A 480 by 180 gradient between two fixed colours.
    const auto bytes = gradient_png(480, 180, {0x66, 0x7e, 0xea}, {0x76, 0x4b, 0xa2});
    auto staged = context.uploads().stage(bytes, "png");
    // Staging or placing can fail; then no upload record is added and the caller gets nullopt.
    if (!staged || !staged->place()) return std::nullopt;
    // The record holds the stored name, the owner, the byte count and the time, so the file
    // belongs to the post's author.
    store::upload_records{context.db()}.add(
        {staged->name(), owner_id, static_cast<std::int64_t>(bytes.size()), context.now_ms()});
    // Same form as the upload endpoints' addresses: base URL, then /uploads/ and the stored name.
    return *base + "/uploads/" + staged->name();
}

// Replaces only the first marker. With a picture it becomes a paragraph holding an img tag;
// without one it becomes an empty string, so the post reads as if it had no marker. Content
// without a marker comes back unchanged.
std::string with_picture(std::string_view content, const std::optional<std::string>& picture)
{
    std::string out{content};
    const auto at = out.find(picture_marker);
    if (at == std::string::npos) return out;
    const auto image =
        picture ? "<p><img src=\"" + *picture + "\" alt=\"A gradient in the community's colours\"></p>" : std::string{};
    return out.replace(at, picture_marker.size(), image);
}

// The community's first paid plan, which the demo's locked posts are limited to.
std::optional<std::string> paid_plan(service_context& context, const std::string& community_id)
{
    // Same lookup as first_paid_plan: the first non-free plan in the order for_community returns,
    // nullopt if none.
    for (const auto& plan : store::billing_plan_store{context.db()}.for_community(community_id, true)) {
        if (!plan.is_free) return plan.id;
    }
    return std::nullopt;
}

}  // namespace

void seed_demo_posts(service_context& context)
{
    const auto now = context.now_ms();
    demo_people people{context};
    store::community_store communities{context.db()};
    store::post_store posts{context.db()};
    // At most one picture per run, shared by every post that wants it.
    std::optional<std::string> picture;
    // Parallel to demo_posts: entry i is post i's id or empty when it was skipped, so the table
    // indices stay valid.
    std::vector<std::optional<std::string>> ids;
    for (const auto& demo : demo_posts) {
        const auto community = communities.find(demo.community_slug);
        const auto author = people.id(demo.author);
        // The plan is looked up for every post but only matters for paid ones.
        const auto plan = community ? paid_plan(context, community->id) : std::nullopt;
        // A missing community or author, or a paid post without a paid plan to lock it to, leaves
        // an empty slot; its comments and reactions are skipped later.
        if (!community || !author || (demo.paid && !plan)) {
            ids.emplace_back();
            continue;
        }
        const bool wants_picture = demo.content.find(picture_marker) != std::string_view::npos;
        // Made on the first post with the marker; if it fails, picture stays empty and a later
        // marked post would try again.
        if (wants_picture && !picture) picture = demo_picture(context, *author);
        store::post_fields fields;
        fields.title = std::string{demo.title};
        fields.excerpt = std::string{demo.excerpt};
        fields.content = with_picture(demo.content, picture);
        // Only posts with the marker use the picture as hero image, and only if one was made.
        fields.hero_image_url = wants_picture ? picture : std::nullopt;
        fields.is_free = !demo.paid;
        if (demo.paid) fields.plan_ids = {*plan};
        // A post with days_ago is published that many days back; one without becomes a draft with
        // no published_at. Example: days_ago 6 gives now - 6 × 86'400'000 ms.
        fields.status = demo.days_ago ? store::post_status::published : store::post_status::draft;
        if (demo.days_ago) fields.published_at = now - *demo.days_ago * day_ms;
        // The new post's id fills slot i, keeping ids aligned with demo_posts.
        ids.push_back(posts.create(community->id, *author, fields, now).id);
    }

    store::comment_store comments{context.db()};
    // Comment times step 7 minutes from one day ago: the first added lands at now - 1 day + 7
    // minutes, the tenth at + 70 minutes. A skipped comment does not advance the clock, because
    // the continue comes before the increment.
    std::int64_t minutes = 0;
    for (const auto& demo : demo_comments) {
        const auto author = people.id(demo.author);
        if (!ids[demo.post] || !author) continue;
        // A few minutes apart, in the table's order.
        comments.add(store::engagement_subject::post, *ids[demo.post], *author, std::string{demo.text},
                     now - day_ms + (minutes += 7) * 60'000);
    }
    store::reaction_store reactions{context.db()};
    for (const auto& demo : demo_reactions) {
        const auto who = people.id(demo.who);
        if (!ids[demo.post] || !who) continue;
        // Every reaction is stamped now.
        reactions.toggle(store::engagement_subject::post, *ids[demo.post], *who, demo.kind, now);
    }

    store::status_post_store statuses{context.db()};
    std::vector<std::string> status_ids;
    for (const auto& demo : demo_statuses) {
        const auto author = people.id(demo.author);
        if (!author) continue;
        // Each status is back-dated by its hours_ago, e.g. 20 hours is now - 72'000'000 ms; ids
        // are kept in table order, minus any whose author is missing.
        status_ids.push_back(statuses.create(*author, std::string{demo.text}, {}, now - demo.hours_ago * hour_ms).id);
    }
    const auto ada = people.id("ada@example.com");
    const auto grace = people.id("grace@example.com");
    // The extra comment and reaction need a first status and both ada and grace; the comment is
    // dated 18 hours ago, 2 hours after a 20-hour-old first status.
    if (!status_ids.empty() && ada && grace) {
        comments.add(store::engagement_subject::status_post, status_ids.front(), *ada, "Well done, Sam!",
                     now - 18 * hour_ms);
        reactions.toggle(store::engagement_subject::status_post, status_ids.front(), *grace, "Heart", now);
    }
}

}  // namespace cloverhub
