/*
 * Seeds demo media from a fixed table. For each entry it finds the community and owner, creates a
 * folder, album or podcast, and fills it with files stored under that owner, skipping entries
 * whose community, owner or needed paid plan is missing. Folder items carry the table's text,
 * album items get generated gradient PNGs, and podcast items share one silent audio clip. Each
 * file goes through store_bytes, which stages it with the uploads service and records the upload;
 * an item is added only when its file was stored.
 */
#include "media/demo_media.hpp"

#include "account/user_store.hpp"
#include "community/community_store.hpp"
#include "demo_image.hpp"
#include "demo_plans.hpp"
#include "media/media_store.hpp"
#include "service_context.hpp"
#include "uploads/upload_records.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub {

namespace {

// One day in milliseconds, 24 × 60 × 60 × 1000 = 86,400,000, used to spread episode publish times
// over past days.
constexpr std::int64_t day_ms = 24 * 60 * 60 * 1000;

// One file or picture of the table; for pictures and episodes only name is set, and it becomes the
// item's title.
struct demo_file {
    std::string_view name;
    std::string_view content_type;
    std::string_view content;
};

// One container to seed; kind decides how add_items turns its items into stored files.
struct demo_container {
    std::string_view community_slug;
    std::string_view owner_email;
    store::media_kind kind;
    std::string_view name;
    std::string_view description;
    // A paid container is limited to the community's first paid plan, or skipped when there is
    // none. When fewer than four items are given, the remaining slots are value-initialised with
    // empty names, which end the list in add_items.
    bool paid;
    /// Files of a folder, or the titles of photos and episodes (the content is made up).
    std::array<demo_file, 4> items;
    /// The two colours of an album's pictures.
    rgb from;
    rgb to;
};

// Eleven containers in two communities, a free and a paid one of each kind, except that the second
// community has only a free podcast; table order is creation order.
constexpr std::array demo_containers{
    demo_container{
        "analytical-engines",
        "ada@example.com",
        store::media_kind::folder,
        "Course Handouts",
        "Tables, reading lists and notes that go with the courses.",
        false,
        {{{"bernoulli-table.csv", "text/csv", "n,B(n)\n0,1\n1,-1/2\n2,1/6\n4,-1/30\n6,1/42\n"},
          {"reading-list.txt", "text/plain", "1. Sketch of the Analytical Engine\n2. Notes by the translator\n"},
          {"operation-cards.md", "text/markdown", "# Operation cards\n\nAdd, subtract, multiply, divide.\n"}}},
        {},
        {}},
    demo_container{"analytical-engines",
                   "ada@example.com",
                   store::media_kind::folder,
                   "Supporter Library",
                   "Worked solutions and the full diagram set for supporters.",
                   true,
                   {{{"worked-solutions.txt", "text/plain", "Exercise 1: the loop runs seven times.\n"},
                     {"diagram-index.csv", "text/csv", "sheet,title\n1,The mill\n2,The store\n"}}},
                   {},
                   {}},
    demo_container{
        "analytical-engines",
        "ada@example.com",
        store::media_kind::album,
        "Workshop Day",
        "Pictures from the spring workshop.",
        false,
        {{{"Arrivals", "", ""}, {"The card punch", "", ""}, {"Group photo", "", ""}, {"Late debugging", "", ""}}},
        {0x58, 0x65, 0xf2},
        {0x76, 0x4b, 0xa2}},
    demo_container{"analytical-engines",
                   "ada@example.com",
                   store::media_kind::album,
                   "Engine Diagrams",
                   "High-resolution sheets of the engine, for supporters.",
                   true,
                   {{{"The mill", "", ""}, {"The store", "", ""}, {"Card reader", "", ""}}},
                   {0x1f, 0x2a, 0x44},
                   {0xf0, 0xb2, 0x32}},
    demo_container{
        "analytical-engines",
        "ada@example.com",
        store::media_kind::podcast,
        "Engine Room",
        "Short conversations about computing machines, old and new.",
        false,
        {{{"Why count with machines?", "", ""}, {"Cards and loops", "", ""}, {"Questions from members", "", ""}}},
        {},
        {}},
    demo_container{"analytical-engines",
                   "ada@example.com",
                   store::media_kind::podcast,
                   "Supporter Sessions",
                   "Recorded office hours for supporters.",
                   true,
                   {{{"Office hours: tables", "", ""}, {"Office hours: Bernoulli", "", ""}}},
                   {},
                   {}},
    demo_container{"harbour-runners",
                   "grace@example.com",
                   store::media_kind::folder,
                   "Training Plans",
                   "Week-by-week plans for every distance.",
                   false,
                   {{{"10k-plan.csv", "text/csv", "week,long run (km),sessions\n1,6,3\n2,7,3\n3,8,4\n"},
                     {"half-marathon-plan.csv", "text/csv", "week,long run (km),sessions\n1,10,4\n2,12,4\n"},
                     {"warm-up.txt", "text/plain", "Five minutes easy, then strides.\n"}}},
                   {},
                   {}},
    demo_container{"harbour-runners",
                   "grace@example.com",
                   store::media_kind::folder,
                   "Race Files",
                   "Course maps and pacing sheets for members with a plan.",
                   true,
                   {{{"pace-bands.csv", "text/csv", "finish,per km\n1:45,4:59\n2:00,5:41\n"},
                     {"harbour-course.txt", "text/plain", "Start at the pier, two laps of the harbour.\n"}}},
                   {},
                   {}},
    demo_container{"harbour-runners",
                   "grace@example.com",
                   store::media_kind::album,
                   "Race Day",
                   "The harbour 10k, start to finish.",
                   false,
                   {{{"Start line", "", ""}, {"Halfway", "", ""}, {"Finish", "", ""}}},
                   {0xeb, 0x45, 0x9e},
                   {0xf0, 0xb2, 0x32}},
    demo_container{"harbour-runners",
                   "grace@example.com",
                   store::media_kind::album,
                   "Club Night",
                   "Members-only pictures from the club night.",
                   true,
                   {{{"Awards", "", ""}, {"Pasta party", "", ""}}},
                   {0x3b, 0xa5, 0x5c},
                   {0x1f, 0x2a, 0x44}},
    demo_container{"harbour-runners",
                   "grace@example.com",
                   store::media_kind::podcast,
                   "Long Run Radio",
                   "Something to listen to on the long run.",
                   false,
                   {{{"Easy miles", "", ""}, {"Race-day nerves", "", ""}, {"Recovery", "", ""}}},
                   {},
                   {}},
};

// A few seconds of silence as MPEG audio (mono, 128 kbit/s, 44.1 kHz): frames whose side
// information is all zero decode to silence, so the player has something real to play.
std::string silent_audio()
{
    // 190 frames of 417 bytes make 79,230 bytes, reserved at once so the string does not
    // reallocate while frames are appended.
    constexpr std::size_t frame_bytes = 417;
    constexpr std::size_t frames = 190;
    std::string audio;
    audio.reserve(frame_bytes * frames);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        std::string bytes(frame_bytes, '\0');
        // Each frame begins with the same fixed four-byte header; its other 413 bytes stay zero.
        bytes.replace(0, 4, "\xFF\xFB\x90\xC4", 4);
        audio += bytes;
    }
    return audio;
}

// Stores bytes as the owner's upload and returns the stored name.
std::optional<std::string> store_bytes(service_context& context, std::string_view bytes, std::string_view extension,
                                       const std::string& owner_id)
{
    // A staged file must also be placed before it is recorded; when either step fails nothing is
    // recorded and the caller gets nullopt.
    auto staged = context.uploads().stage(bytes, extension);
    if (!staged || !staged->place()) return std::nullopt;
    // The record ties the stored name to the owner, with the byte count and the current time.
    store::upload_records{context.db()}.add(
        {staged->name(), owner_id, static_cast<std::int64_t>(bytes.size()), context.now_ms()});
    return staged->name();
}

void add_items(service_context& context, const demo_container& demo, const store::media_container& container,
               const std::string& owner_id)
{
    store::media_store media{context.db()};
    // The silent clip is built once per podcast and reused for every episode; other kinds get an
    // empty string.
    const auto audio = demo.kind == store::media_kind::podcast ? silent_audio() : std::string{};
    // index counts items from 0 and advances even when an item's file could not be stored.
    std::int64_t index = 0;
    for (const auto& file : demo.items) {
        // Unfilled table slots have empty names, so the first one ends the loop.
        if (file.name.empty()) break;
        store::media_item item;
        item.container_id = container.id;
        item.uploaded_by = owner_id;
        item.title = std::string{file.name};
        if (demo.kind == store::media_kind::folder) {
            item.file_name = std::string{file.name};
            // Folder bytes are stored with the "bin" extension whatever their content; the real
            // type is kept in content_type.
            item.stored_name = store_bytes(context, file.content, "bin", owner_id);
            item.content_type = std::string{file.content_type};
            item.file_size = static_cast<std::int64_t>(file.content.size());
        } else if (demo.kind == store::media_kind::album) {
            // Even-numbered pictures run from `from` to `to` and odd ones the other way: index 0
            // and 2 go from→to and index 1 is reversed, so neighbouring photos differ.
            const auto png =
                gradient_png(640, 420, index % 2 == 0 ? demo.from : demo.to, index % 2 == 0 ? demo.to : demo.from);
            item.file_name = std::string{file.name} + ".png";
            item.stored_name = store_bytes(context, png, "png", owner_id);
            item.content_type = "image/png";
            item.file_size = static_cast<std::int64_t>(png.size());
        } else {
            // Episodes are numbered from 1: index 0 becomes episode 1 with the file name
            // episode-1.mp3.
            item.description = "Episode " + std::to_string(index + 1) + " of " + std::string{demo.name} + ".";
            item.stored_name = store_bytes(context, audio, "bin", owner_id);
            item.file_name = "episode-" + std::to_string(index + 1) + ".mp3";
            item.content_type = "audio/mpeg";
            item.file_size = static_cast<std::int64_t>(audio.size());
            item.media_status = 3;
            item.duration_ms = 5000;
            item.episode_number = index + 1;
            item.episode_type = "full";
            // Publish times step one day apart into the past: index 0 is 10 days before now and
            // index 2 is 8 days before, so later episodes are newer.
            item.published_at = context.now_ms() - (10 - index) * day_ms;
        }
        // An item whose file failed to store is dropped; since index still advances, episode
        // numbers then have a gap.
        if (item.stored_name) media.add_item(std::move(item), context.now_ms());
        ++index;
    }
}

}  // namespace

void seed_demo_media(service_context& context)
{
    store::user_store users{context.db()};
    store::media_store media{context.db()};
    for (const auto& demo : demo_containers) {
        // A world without the community slug or the owner's account skips the entry.
        const auto community = store::community_store{context.db()}.find(demo.community_slug);
        const auto owner = users.find_by_email(demo.owner_email);
        if (!community || !owner) continue;
        store::media_container_fields fields;
        fields.name = std::string{demo.name};
        fields.description = std::string{demo.description};
        if (demo.paid) {
            // Without a paid plan the entry is skipped before anything is created for it.
            const auto plan = first_paid_plan(context, community->id);
            if (!plan) continue;
            fields.is_free = false;
            fields.plan_ids = {*plan};
        }
        if (demo.kind == store::media_kind::podcast) {
            // Podcast containers get feed settings, with the owner's first and last name as
            // author.
            fields.settings = {{"author", owner->first_name + " " + owner->last_name},
                               {"language", "en"},
                               {"itunesCategory", "Education"},
                               {"isExplicit", false}};
        }
        // The container is created before its items, which are stored with its id.
        const auto container = media.create(community->id, demo.kind, std::move(fields), context.now_ms());
        add_items(context, demo, container, owner->id);
    }
}

}  // namespace cloverhub
