/*
 * Tests events. First it checks events::occurrences, which steps a repeating event's start times.
 * Then it drives the events API through post_server: series shown in the month view and changed
 * singly or whole, the member feed's order and pages, events locked to plans, validation messages,
 * and the administrators' list with search, time filter and paging. The helpers turn ISO strings
 * into milliseconds and build request bodies the editor would send.
 */
#include "common/views.hpp"
#include "events/recurrence.hpp"
#include "messaging/message_views.hpp"
#include "post_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;
constexpr auto del = http::verb::delete_;

// The optional is dereferenced without a check. The strings passed here are valid ISO times.
std::int64_t at(const char* iso)
{
    return *api::parse_iso_time(iso);
}

// The first ten characters of the ISO string are the date, YYYY-MM-DD.
std::string day_of(const json& event)
{
    return event["eventDateUtc"].get<std::string>().substr(0, 10);
}

TEST(event_recurrence, steps_keep_the_time_of_day_and_clamp_to_short_months)
{
    using events::recurrence;
    struct step_case {
        const char* name;
        const char* start;
        recurrence kind;
        const char* end;
        std::vector<const char*> expected;
    };
    // The end is inclusive, as in the daily case ending exactly on its third start. Monthly steps
    // count from the original day, so 31 January gives 29 February in 2024 and 31 March again.
    // Yearly from a leap day clamps to 28 February and returns to the 29th in 2028.
    const std::vector<step_case> cases{
        {"no repetition",
         "2025-03-05T19:00:00Z",
         recurrence::none,
         "2026-01-01T00:00:00Z",
         {"2025-03-05T19:00:00.000Z"}},
        {"daily up to the end",
         "2025-03-30T23:30:00Z",
         recurrence::daily,
         "2025-04-01T23:30:00Z",
         {"2025-03-30T23:30:00.000Z", "2025-03-31T23:30:00.000Z", "2025-04-01T23:30:00.000Z"}},
        {"weekly",
         "2025-01-01T08:00:00Z",
         recurrence::weekly,
         "2025-01-20T00:00:00Z",
         {"2025-01-01T08:00:00.000Z", "2025-01-08T08:00:00.000Z", "2025-01-15T08:00:00.000Z"}},
        {"monthly from the 31st",
         "2024-01-31T10:00:00Z",
         recurrence::monthly,
         "2024-04-30T23:59:00Z",
         {"2024-01-31T10:00:00.000Z", "2024-02-29T10:00:00.000Z", "2024-03-31T10:00:00.000Z",
          "2024-04-30T10:00:00.000Z"}},
        {"yearly from a leap day",
         "2024-02-29T12:00:00Z",
         recurrence::yearly,
         "2028-03-01T00:00:00Z",
         {"2024-02-29T12:00:00.000Z", "2025-02-28T12:00:00.000Z", "2026-02-28T12:00:00.000Z",
          "2027-02-28T12:00:00.000Z", "2028-02-29T12:00:00.000Z"}},
    };
    for (const auto& c : cases) {
        // 366 is the most occurrences allowed; above that the result is empty.
        const auto starts = events::occurrences(at(c.start), c.kind, at(c.end), 366);
        ASSERT_TRUE(starts.has_value()) << c.name;
        std::vector<std::string> got;
        for (const auto start : *starts) got.push_back(api::iso_time(start));
        EXPECT_EQ(got, std::vector<std::string>(c.expected.begin(), c.expected.end())) << c.name;
    }
    // Daily from 2025-01-01 to 2026-01-02 gives 365 days of 2025 plus two more, so 367
    // occurrences.
    EXPECT_FALSE(events::occurrences(at("2025-01-01T00:00:00Z"), recurrence::daily, at("2026-01-02T00:00:00Z"), 366))
        << "367 days is one too many";
}

class events_api : public post_server {
protected:
    [[nodiscard]] std::string events_path() const { return "/api/community/" + community_ + "/events"; }
    [[nodiscard]] std::string event_path(const std::string& id) const { return events_path() + "/" + id; }

    static json event_body(const std::string& title, const char* date, bool free = true)
    {
        json body{{"title", title},
                  {"description", "<p>About " + title + "</p>"},
                  {"eventDateUtc", date},
                  {"isFree", free},
                  {"sendEmailNotification", false}};
        // A paid event must name plans, so the non-free body lists plan-gold.
        if (!free) body["planIds"] = {"plan-gold"};
        return body;
    }

    json create_event(const json& body)
    {
        const auto answer = call({post, events_path(), body, owner_.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["event"];
    }

    json month(int year, int number, const user& who)
    {
        const auto answer =
            call({get,
                  events_path() + "/month?year=" + std::to_string(year) + "&month=" + std::to_string(number),
                  {},
                  who.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["events"];
    }
};

TEST_F(events_api, a_repeating_event_is_a_series_that_the_month_view_shows_and_that_changes_whole_or_singly)
{
    auto body = event_body("Long run", "2030-01-05T07:00:00Z");
    // Type 2 is weekly. From 5 January to 9 February that gives the 5th, 12th, 19th and 26th of
    // January and the 2nd and 9th of February, which is six occurrences: four in January and two
    // in February.
    body["recurrenceType"] = 2;
    body["recurrenceEndDateUtc"] = "2030-02-09T23:59:00Z";
    const auto first = create_event(body);
    EXPECT_EQ(first["seriesCount"], 6);
    EXPECT_EQ(first["recurrenceType"], 2);

    const auto january = month(2030, 1, member_);
    ASSERT_EQ(january.size(), 4u);
    EXPECT_EQ(day_of(january[0]), "2030-01-05");
    EXPECT_EQ(day_of(january[3]), "2030-01-26");
    EXPECT_EQ(month(2030, 2, member_).size(), 2u);
    EXPECT_TRUE(month(2029, 12, member_).empty());

    // The second January occurrence is changed on its own, and the third must keep the old title.
    const std::string second = january[1]["id"];
    ASSERT_EQ(
        call({put, event_path(second), json{{"title", "Hill run"}, {"updateScope", "single"}}, owner_.token}).status,
        200u);
    EXPECT_EQ(month(2030, 1, member_)[1]["title"], "Hill run");
    EXPECT_EQ(month(2030, 1, member_)[2]["title"], "Long run") << "a single change stays single";

    // A series change through the first id moves every occurrence to 08:00 on the 6th, 13th and so
    // on. It also retitles the occurrence edited singly before, since all four January titles
    // become "Sunday run".
    ASSERT_EQ(call({put, event_path(first["id"]),
                    json{{"title", "Sunday run"}, {"eventDateUtc", "2030-01-06T08:00:00Z"}, {"updateScope", "series"}},
                    owner_.token})
                  .status,
              200u);
    const auto moved = month(2030, 1, member_);
    ASSERT_EQ(moved.size(), 4u);
    for (const auto& event : moved) EXPECT_EQ(event["title"], "Sunday run");
    EXPECT_EQ(moved[1]["eventDateUtc"], "2030-01-13T08:00:00.000Z") << "every occurrence moves alike";

    // Deleting without a scope removes only the second occurrence, so the series drops from six to
    // five.
    ASSERT_EQ(call({del, event_path(second), {}, owner_.token}).status, 200u) << "the scope is single by default";
    EXPECT_EQ(call({get, event_path(first["id"]), {}, member_.token}).body["event"]["seriesCount"], 5);
    // scope=series removes every remaining occurrence in both months.
    ASSERT_EQ(call({del, event_path(first["id"]) + "?scope=series", {}, owner_.token}).status, 200u);
    EXPECT_TRUE(month(2030, 1, member_).empty());
    EXPECT_TRUE(month(2030, 2, member_).empty());
}

TEST_F(events_api, the_feed_lists_upcoming_events_first_in_pages_and_the_home_carries_the_first)
{
    const auto now = context_->now_ms();
    // Offsets are whole days of 86,400,000 ms from the fixture clock.
    const auto in_days = [&](int days) { return api::iso_time(now + std::int64_t{days} * 86'400'000); };
    // Events are created out of order, so the order checked below comes from the server.
    for (const int days : {-2, 3, 1, -5, 2}) {
        create_event(event_body("Day " + std::to_string(days), in_days(days).c_str()));
    }
    const auto page = [&](int number) {
        return call({get, events_path() + "/feed?page=" + std::to_string(number) + "&pageSize=2", {}, member_.token})
            .body;
    };
    std::vector<std::string> titles;
    for (int number = 1; number <= 3; ++number) {
        const auto answer = page(number);
        EXPECT_EQ(answer["hasMore"], number < 3) << number;
        for (const auto& event : answer["events"]) titles.push_back(event["title"]);
    }
    // Upcoming events come first, nearest first, then past ones, latest first. Five events at two
    // a page make three pages, and hasMore is false only on the third.
    EXPECT_EQ(titles, (std::vector<std::string>{"Day 1", "Day 2", "Day 3", "Day -2", "Day -5"}));

    const auto home = call({get, "/api/community/" + community_ + "/home", {}, member_.token}).body["community"];
    EXPECT_EQ(home["eventCount"], 5);
    // The home shows the nearest upcoming event first.
    EXPECT_EQ(home["events"][0]["title"], "Day 1");
}

TEST_F(events_api, an_event_limited_to_plans_is_locked_for_members_without_one_of_them)
{
    const auto event = create_event(event_body("Crew meet-up", "2030-03-01T18:00:00Z", false));
    const std::string id = event["id"];
    const std::string slug = event["slug"];
    // A default user has an empty token, so requests go out anonymously and get 401.
    const user anonymous{};
    const auto check_locked = [&](const user& who, const char* name) {
        const auto opened = call({get, event_path(id), {}, who.token});
        EXPECT_EQ(opened.status, 403u) << name;
        EXPECT_EQ(opened.body["message"],
                  "You do not have access to this event. A membership upgrade may be required.");
        EXPECT_EQ(call({get, "/api/community/by-slug/" + community_ + "/events/" + slug, {}, who.token}).status, 403u)
            << name;
        const auto listed = month(2030, 3, who)[0];
        EXPECT_EQ(listed["isLocked"], true) << name;
        // In a locked listing the description comes back empty.
        EXPECT_EQ(listed["description"], "") << name << ": the description stays closed";
    };
    check_locked(member_, "a free member");
    check_locked(paid_, "a paid member without the plan");

    EXPECT_EQ(call({get, event_path(id), {}, outsider_.token}).status, 403u);
    EXPECT_EQ(call({get, event_path(id), {}, anonymous.token}).status, 401u);
    // This home request sends no token at all.
    const auto visitor_home = call({get, "/api/community/slug/publishers/home"}).body["community"];
    EXPECT_EQ(visitor_home["events"][0]["isLocked"], true) << "visitors see the lock too";

    // Once subscribed to plan-gold, the paid member can open the event and read its full
    // description.
    subscribe(paid_, "plan-gold");
    const auto opened = call({get, "/api/community/by-slug/" + community_ + "/events/" + slug, {}, paid_.token});
    ASSERT_EQ(opened.status, 200u) << opened.body.dump();
    EXPECT_EQ(opened.body["event"]["description"], "<p>About Crew meet-up</p>");
    EXPECT_EQ(opened.body["event"]["seriesCount"], 1);
    EXPECT_EQ(opened.body["event"]["createdByName"], event["createdByName"]);
}

TEST_F(events_api, bad_event_requests_are_refused_with_the_editor_messages_and_store_nothing)
{
    // Starts from a valid body and overwrites the given keys, so with({}) is a body the server
    // accepts.
    const auto with = [](const json& changes) {
        auto body = event_body("Valid", "2030-05-01T10:00:00Z");
        for (const auto& [key, value] : changes.items()) body[key] = value;
        return body;
    };
    struct body_case {
        const char* name;
        json body;
        std::string message;
    };
    // Each case breaks exactly one rule. For example, daily from 2030-05-01 until 2060 would give
    // far more than 366 occurrences.
    const std::vector<body_case> cases{
        {"no title", with({{"title", "  "}}), "Title is required"},
        {"no date", with({{"eventDateUtc", nullptr}}), "Event date is required"},
        {"a date that is no time", with({{"eventDateUtc", "soon"}}),
         "The field 'eventDateUtc' must be an ISO 8601 time."},
        {"no access choice", with({{"isFree", nullptr}}), "Please select an access level"},
        {"paid without plans", with({{"isFree", false}}), "Please select at least one plan"},
        {"repeating without an end", with({{"recurrenceType", 1}}), "End date is required for recurring events"},
        {"an end before the start", with({{"recurrenceType", 1}, {"recurrenceEndDateUtc", "2030-04-01T00:00:00Z"}}),
         "Recurrence end date must be after the event date"},
        {"an end decades away", with({{"recurrenceType", 1}, {"recurrenceEndDateUtc", "2060-01-01T00:00:00Z"}}),
         "A repeating event may have at most 366 occurrences. Choose an earlier end date."},
        {"an unknown repetition", with({{"recurrenceType", 9}}),
         "The field 'recurrenceType' must be 0 (none), 1 (daily), 2 (weekly), 3 (monthly) or 4 (yearly)."},
        {"the e-mail switch as text", with({{"sendEmailNotification", "yes"}}),
         "The field 'sendEmailNotification' must be true or false."},
    };
    for (const auto& c : cases) {
        const auto answer = call({post, events_path(), c.body, owner_.token});
        EXPECT_EQ(answer.status, 400u) << c.name << ": " << answer.body.dump();
        EXPECT_EQ(answer.body["message"], c.message) << c.name;
    }
    EXPECT_EQ(call({get, events_path(), {}, owner_.token}).body["totalCount"], 0) << "no refused event is stored";

    const std::string id = create_event(with({}))["id"];
    // The PUT fails on its updateScope "all". The other requests are rejected for their query
    // (scope, month 13 or 0, a missing month, a non-numeric year, an unknown filter), whatever
    // body they carry.
    const std::vector<std::pair<http::verb, std::string>> refused{
        {put, event_path(id)},  // with a bad scope, below
        {del, event_path(id) + "?scope=everything"},
        {get, events_path() + "/month?year=2030&month=13"},
        {get, events_path() + "/month?year=2030&month=0"},
        {get, events_path() + "/month?year=2030"},
        {get, events_path() + "/month?year=twenty&month=1"},
        {get, events_path() + "?filter=someday"},
    };
    for (const auto& [method, path] : refused) {
        const auto answer = call({method, path, json{{"title", "Changed"}, {"updateScope", "all"}}, owner_.token});
        EXPECT_EQ(answer.status, 400u) << path << ": " << answer.body.dump();
    }
    EXPECT_EQ(call({get, event_path(id), {}, owner_.token}).body["event"]["title"], "Valid") << "nothing changed";
    EXPECT_EQ(call({post, events_path(), with({}), member_.token}).status, 403u) << "members may not create";
    EXPECT_EQ(call({del, event_path(id), {}, member_.token}).status, 403u) << "members may not delete";
    // A well-formed id with no event behind it gets 404.
    EXPECT_EQ(call({get, event_path("00000000-0000-0000-0000-000000000000"), {}, member_.token}).status, 404u);
}

TEST_F(events_api, administrators_list_events_by_search_time_and_page)
{
    const auto now = context_->now_ms();
    for (const int days : {-3, -1, 2, 4}) {
        create_event(
            event_body("Run " + std::to_string(days), api::iso_time(now + std::int64_t{days} * 86'400'000).c_str()));
    }
    // The 100% title is there so that search can be checked against a literal percent sign.
    create_event(event_body("Swim 100%", api::iso_time(now + 86'400'000).c_str()));
    struct list_case {
        std::string query;
        int total;
        std::vector<std::string> titles;
    };
    // With no filter, the list runs from the latest date to the earliest across past and upcoming.
    // %25 is an encoded percent sign. "run" matches "Run", and among the two upcoming runs, page 2
    // of size 1 is Run 2.
    const std::vector<list_case> cases{
        {"", 5, {"Run 4", "Run 2", "Swim 100%", "Run -1", "Run -3"}},
        {"?filter=upcoming", 3, {"Run 4", "Run 2", "Swim 100%"}},
        {"?filter=past", 2, {"Run -1", "Run -3"}},
        {"?search=100%25", 1, {"Swim 100%"}},
        {"?search=run&filter=upcoming&page=2&pageSize=1", 2, {"Run 2"}},
    };
    for (const auto& c : cases) {
        const auto answer = call({get, events_path() + c.query, {}, owner_.token}).body;
        EXPECT_EQ(answer["totalCount"], c.total) << c.query;
        std::vector<std::string> titles;
        for (const auto& event : answer["events"]) titles.push_back(event["title"]);
        EXPECT_EQ(titles, c.titles) << c.query;
    }
}

}  // namespace
}  // namespace cloverhub::testing
