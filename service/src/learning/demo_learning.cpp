/*
 * Seeds the demo courses from a constant table. Each entry names its community by slug and its
 * owner by email. An entry is skipped when either cannot be found, or when it is paid and its
 * community has no paid plan. For the rest it creates the course, then its named sections, then
 * its published lessons in table order, and records Sam's completions of the first lessons. Every
 * time is set relative to a single clock reading.
 */
#include "learning/demo_learning.hpp"

#include "account/user_store.hpp"
#include "community/community_store.hpp"
#include "demo_plans.hpp"
#include "learning/lesson_store.hpp"
#include "service_context.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub {

namespace {

// Milliseconds in a day, 86,400,000, used to space course creation times and to date Sam's
// completions.
constexpr std::int64_t day_ms = 24 * 60 * 60 * 1000;

// A lesson slot of the table; a slot left with an empty title ends the course's lesson list.
struct demo_lesson {
    std::string_view title;
    std::string_view content;
    /// Index of the section in the course's sections, or none for a loose lesson.
    int section = -1;
};

// One course of the table. A paid course is tied to its community's first paid plan, and the fixed
// arrays are padded with empty entries.
struct demo_course {
    std::string_view community_slug;
    std::string_view owner_email;
    std::string_view title;
    std::string_view description;
    std::string_view hero_color;
    bool paid;
    store::content_status status;
    // An empty name creates no section, so lessons pointing at that index become loose.
    std::array<std::string_view, 2> sections;
    // Up to six lessons; unused slots stay default-constructed with empty titles and stop the
    // seeding loop.
    std::array<demo_lesson, 6> lessons;
    /// How many lessons, in order, Sam has completed.
    int sam_completed;
};

// Table order sets creation times, oldest first. Sam's counts mean two of six lessons in the first
// course, all three of the paid one (finished), one of four, and none in the others.
constexpr std::array demo_courses{
    demo_course{"analytical-engines",
                "ada@example.com",
                "How Computers Think",
                "A gentle start: numbers, instructions and the machines that follow them, one small step at a time.",
                "#5865f2",
                false,
                store::content_status::published,
                {"Foundations", "Machines"},
                {{{"Why machines count", "<p>Every computation starts with <strong>counting</strong>.</p>", 0},
                  {"Numbers as patterns", "<p>Digits are patterns a machine can hold and change.</p>", 0},
                  {"Instructions", "<ul><li>Read a value</li><li>Change it</li><li>Write it back</li></ul>", 0},
                  {"The mill and the store", "<p>Where the work happens, and where the numbers wait.</p>", 1},
                  {"Punched cards", "<p>A program you can hold in your hand.</p>", 1},
                  {"What comes next", "<p>Where to go after this course.</p>"}}},
                2},
    demo_course{"analytical-engines",
                "ada@example.com",
                "Programs for the Engine",
                "Write your first real programs: loops, tables of values and the famous numbers of Bernoulli.",
                "#764ba2",
                true,
                store::content_status::published,
                {"", ""},
                {{{"Your first loop", "<p>Repeat a step until the work is done.</p>"},
                  {"Tables of values", "<p>Compute a whole table with one program.</p>"},
                  {"Bernoulli numbers", "<p>The program that made history, step by step.</p>"}}},
                3},
    demo_course{"analytical-engines",
                "ada@example.com",
                "Number Cards Workshop",
                "A hands-on workshop, still being written.",
                "#f0b232",
                false,
                store::content_status::draft,
                {"", ""},
                {{{"Cutting the cards", "<p>Coming soon.</p>"}}},
                0},
    demo_course{"harbour-runners",
                "grace@example.com",
                "Couch to 5K",
                "Nine weeks from the sofa to your first five kilometres, three short runs a week.",
                "#43e97b",
                false,
                store::content_status::published,
                {"", ""},
                {{{"Week 1: walk and jog", "<p>Alternate 60 seconds of jogging with 90 seconds of walking.</p>"},
                  {"Week 3: longer jogs", "<p>Two 3-minute jogs between walks.</p>"},
                  {"Week 6: twenty minutes", "<p>Your first 20 minutes without a break.</p>"},
                  {"Race day", "<p>Start slowly and enjoy the finish.</p>"}}},
                1},
    demo_course{"harbour-runners",
                "grace@example.com",
                "Half Marathon Build",
                "Twelve weeks of structured training for the Crew: long runs, tempo and recovery.",
                "#38f9d7",
                true,
                store::content_status::published,
                {"Base", "Sharpening"},
                {{{"Building the base", "<p>Easy miles, every week a little more.</p>", 0},
                  {"Tempo runs", "<p>Comfortably hard, for twenty minutes.</p>", 1},
                  {"Taper", "<p>Less running, more rest before race day.</p>", 1}}},
                0},
};

}  // namespace

void seed_demo_learning(service_context& context)
{
    const auto now = context.now_ms();
    store::user_store users{context.db()};
    // Sam may be missing; the courses are still seeded, only without completions.
    const auto sam = users.find_by_email("sam@example.com");
    store::course_store courses{context.db()};
    store::lesson_store lessons{context.db()};
    // Days before now of the next course. Each created course takes 3 off first, so five seeded
    // courses land 27, 24, 21, 18 and 15 days ago. A skipped entry takes no step.
    std::int64_t age = 30;
    for (const auto& demo : demo_courses) {
        const auto community = store::community_store{context.db()}.find(demo.community_slug);
        const auto owner = users.find_by_email(demo.owner_email);
        const auto plan = community ? first_paid_plan(context, community->id) : std::nullopt;
        if (!community || !owner || (demo.paid && !plan)) continue;
        store::course_fields fields;
        fields.title = std::string{demo.title};
        fields.description = std::string{demo.description};
        fields.hero_color = std::string{demo.hero_color};
        // A free course carries no plan ids; a paid one carries exactly its community's first paid
        // plan, whose presence the check above ensures.
        fields.access.is_free = !demo.paid;
        if (demo.paid) fields.access.plan_ids = {*plan};
        fields.status = demo.status;
        fields.instructor_id = owner->id;
        fields.instructor_name = owner->first_name + " " + owner->last_name;
        // Older courses first, a few days apart, so the home lists them in the table's order.
        const auto course = courses.create(community->id, owner->id, fields, now - (age -= 3) * day_ms);
        // Group ids by section index; an index whose name is empty stays empty.
        std::array<std::optional<std::string>, 2> sections;
        for (std::size_t i = 0; i < demo.sections.size(); ++i) {
            if (!demo.sections[i].empty()) sections[i] = courses.add_group(course.id, demo.sections[i]).id;
        }
        // Counts this course's lessons so far, to pick the ones Sam has completed.
        int position = 0;
        for (const auto& lesson : demo.lessons) {
            if (lesson.title.empty()) break;
            store::lesson_fields written;
            written.title = std::string{lesson.title};
            written.content = std::string{lesson.content};
            // Every lesson is published, even in the draft course: the draft state lives on the
            // course.
            written.status = store::content_status::published;
            // For example, a lesson with section 1 joins the second section, while a loose lesson
            // such as "What comes next" keeps -1 and gets no group.
            if (lesson.section >= 0) written.group_id = sections[static_cast<std::size_t>(lesson.section)];
            const auto stored = lessons.create(course.id, written, now);
            // The post-increment compares the old position: with sam_completed 2, the lessons at
            // positions 0 and 1 are completed.
            if (sam && position++ < demo.sam_completed) {
                // position is already incremented here, so the completions fall 1, 2, 3 and more
                // minutes past one day ago, in lesson order.
                lessons.complete(stored.id, sam->id, now - day_ms + position * 60'000);
            }
        }
    }
}

}  // namespace cloverhub
