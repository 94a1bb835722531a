/*
 * Tests the course and lesson API of a community on top of post_server: access by role and id,
 * plan-limited courses, drafts, lesson completion and certificates, validation messages, the
 * editor's round trip, outline reordering, lesson video and downloadable resources. The fixture
 * adds path builders and helpers that create courses and lessons as the owner, read a course as a
 * member would, and list a user's certificates. Each helper checks for 200 with EXPECT rather than
 * ASSERT, so a failed creation is reported and the test goes on with whatever id the reply held.
 * Tests chain these helpers in order: a course first, then lessons, groups or resources under it.
 */
#include "community/community_store.hpp"
#include "post_fixture.hpp"

#include <thread>

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;
using namespace std::string_view_literals;
using namespace std::string_literals;

// Short names for the verbs, including delete_ as del.
constexpr auto get = http::verb::get;
constexpr auto post = http::verb::post;
constexpr auto put = http::verb::put;
constexpr auto del = http::verb::delete_;

class learning_api : public post_server {
protected:
    // Lessons are addressed as ".../courses/lessons/<id>", under the community's courses and not
    // under a course id.
    [[nodiscard]] std::string courses_path() const { return "/api/community/" + community_ + "/courses"; }
    [[nodiscard]] std::string course_path(const std::string& id) const { return courses_path() + "/" + id; }
    [[nodiscard]] std::string lesson_path(const std::string& id) const { return courses_path() + "/lessons/" + id; }

    // status 1 is published, per the validation message tested below. A course that is not free
    // gets planIds ["plan-gold"], so it is limited to that plan.
    static json published_course(const std::string& title, bool free = true)
    {
        json body{{"title", title}, {"description", "About " + title}, {"isFree", free}, {"status", 1}};
        if (!free) body["planIds"] = {"plan-gold"};
        return body;
    }

    // Posts as the owner and returns the new course's id.
    std::string create_course(const json& body)
    {
        const auto answer = call({post, courses_path(), body, owner_.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["course"]["id"];
    }

    // Defaults to a published lesson outside any section (null lessonGroupId). The content
    // "<p>Inside <title></p>" is what tests search for to detect leaked lesson content.
    std::string add_lesson(const std::string& course, const std::string& title, int status = 1,
                           const json& group = nullptr)
    {
        const auto answer = call({post, course_path(course) + "/lessons",
                                  json{{"title", title},
                                       {"content", "<p>Inside " + title + "</p>"},
                                       {"status", status},
                                       {"lessonGroupId", group}},
                                  owner_.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["lesson"]["id"];
    }

    // Reads the member-facing "/view" of a course as the given user and returns its "course"
    // object.
    json member_course(const std::string& course, const user& who)
    {
        const auto answer = call({get, course_path(course) + "/view", {}, who.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body["course"];
    }

    // Lists the certificates of the user whose token is sent.
    json certificates(const user& who)
    {
        return call({get, "/api/user/certificates", {}, who.token}).body["certificates"];
    }
};

// An access matrix: visitors get 401, outsiders and non-administrators get 403, unknown ids get
// 404, and a lesson addressed under another course also gets 404. Nothing the refused writes
// carried may change the course or lesson.
TEST_F(learning_api, each_endpoint_answers_visitors_outsiders_members_and_unknown_ids_as_it_should)
{
    const auto course = create_course(published_course("Engines"));
    const auto lesson = add_lesson(course, "Gears");
    // A default-constructed user is the visitor; the cases expect 401 for its token.
    const user anonymous{};
    struct access_case {
        const char* name;
        http::verb method;
        std::string path;
        const user* who;
        unsigned status;
    };
    const auto unknown = "00000000-0000-0000-0000-000000000000"s;
    const std::vector<access_case> cases{
        {"visitors may not open a course", get, course_path(course) + "/view", &anonymous, 401},
        {"outsiders may not open a course", get, course_path(course) + "/view", &outsider_, 403},
        {"outsiders may not open a lesson", get, lesson_path(lesson) + "/view", &outsider_, 403},
        {"outsiders may not complete a lesson", post, lesson_path(lesson) + "/complete", &outsider_, 403},
        {"visitors have no certificates", get, "/api/user/certificates", &anonymous, 401},
        {"members may not list for the editor", get, courses_path(), &member_, 403},
        {"members may not create", post, courses_path(), &member_, 403},
        {"paid members may not edit", put, course_path(course), &paid_, 403},
        {"members may not delete", del, course_path(course), &member_, 403},
        {"members may not read the editor's lesson", get, lesson_path(lesson), &member_, 403},
        {"members may not add lessons", post, course_path(course) + "/lessons", &member_, 403},
        {"members may not add sections", post, course_path(course) + "/groups", &member_, 403},
        {"members may not reorder", put, course_path(course) + "/reorder", &member_, 403},
        {"members may not open video uploads", post, lesson_path(lesson) + "/upload-url", &member_, 403},
        {"members may not list instructors", get, courses_path() + "/instructors", &member_, 403},
        {"an unknown course", get, course_path(unknown) + "/view", &member_, 404},
        {"an unknown course for the editor", get, course_path(unknown), &owner_, 404},
        {"an unknown lesson", get, lesson_path(unknown) + "/view", &member_, 404},
        {"an unknown section", put, course_path(course) + "/groups/" + unknown, &owner_, 404},
        {"an unknown resource", del, course_path(course) + "/resources/" + unknown, &owner_, 404},
        {"a lesson under another course", put, course_path(unknown) + "/lessons/" + lesson, &owner_, 404},
    };
    for (const auto& c : cases) {
        // Every case sends the same small body, so write endpoints receive something well formed
        // and the expected refusal comes from access or lookup, not from validation.
        const auto answer = call({c.method, c.path, json{{"title", "x"}, {"isFree", true}}, c.who->token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump();
        // success must be true exactly when the status is 200; no case expects 200, so every reply
        // here must carry success false.
        EXPECT_EQ(answer.body["success"], c.status == 200) << c.name;
    }
    // The PUTs above sent the title "x"; the titles read back prove that no refused write was
    // applied.
    EXPECT_EQ(call({get, course_path(course), {}, owner_.token}).body["course"]["title"], "Engines") << "unchanged";
    EXPECT_EQ(call({get, lesson_path(lesson), {}, owner_.token}).body["lesson"]["title"], "Gears") << "unchanged";
}

// A course limited to plan-gold shows its outline to anyone in the community but opens its lessons
// and resources only for holders of that plan. Holding another plan does not count, and
// administrators are never locked out.
TEST_F(learning_api, a_course_limited_to_plans_shows_its_outline_but_opens_only_for_holders_of_a_plan)
{
    const auto course = create_course(published_course("Premium engines", false));
    const auto lesson = add_lesson(course, "Secret gears");
    // Uploads a multipart form holding the PNG bytes as plan.png to the course's resources.
    const auto uploaded = call({post,
                                course_path(course) + "/resources",
                                std::nullopt,
                                owner_.token,
                                {{"Content-Type", upload_form_type}},
                                upload_form(png_bytes, "plan.png")});
    ASSERT_EQ(uploaded.status, 200u) << uploaded.body.dump();
    EXPECT_EQ(uploaded.body["resource"]["fileName"], "plan.png");

    // A locked view: isLocked is true, lesson titles are listed as a teaser, resources are empty,
    // opening a lesson gives 403 with the upgrade message and none of the "Inside" content,
    // completion is refused, and the home page also marks the course locked.
    const auto check_locked = [&](const user& who, const char* name) {
        const auto view = member_course(course, who);
        EXPECT_EQ(view["isLocked"], true) << name;
        EXPECT_EQ(view["lessons"][0]["title"], "Secret gears") << name << ": the outline is a teaser";
        EXPECT_TRUE(view["resources"].empty()) << name << ": downloads stay closed";
        const auto opened = call({get, lesson_path(lesson) + "/view", {}, who.token});
        EXPECT_EQ(opened.status, 403u) << name;
        EXPECT_EQ(opened.body["message"],
                  "This course is for members of its plans. Upgrade your membership to open it.");
        EXPECT_EQ(opened.body.dump().find("Inside"), std::string::npos) << name << ": nothing of the content";
        EXPECT_EQ(call({post, lesson_path(lesson) + "/complete", json::object(), who.token}).status, 403u) << name;
        const auto home = call({get, "/api/community/" + community_ + "/home", {}, who.token}).body["community"];
        EXPECT_EQ(home["courses"][0]["isLocked"], true) << name;
    };
    check_locked(member_, "a free member");
    check_locked(paid_, "a paid member without the plan");
    // plan-silver exists in the community but is not one of the course's plans, so subscribing to
    // it leaves the course locked.
    add_plan("plan-silver");
    subscribe(member_, "plan-silver");
    check_locked(member_, "a subscriber of another plan");

    // Subscribing to plan-gold unlocks the course: resources appear and the lesson's full content
    // is returned.
    subscribe(paid_, "plan-gold");
    const auto view = member_course(course, paid_);
    EXPECT_EQ(view["isLocked"], false);
    EXPECT_EQ(view["resources"][0]["fileName"], "plan.png");
    const auto opened = call({get, lesson_path(lesson) + "/view", {}, paid_.token});
    ASSERT_EQ(opened.status, 200u) << opened.body.dump();
    EXPECT_EQ(opened.body["lesson"]["content"], "<p>Inside Secret gears</p>");
    EXPECT_EQ(member_course(course, owner_)["isLocked"], false) << "administrators open everything";
}

// A draft course and a draft lesson both give 404 on the member views, and the member outline
// lists only published lessons. The home page counts only the published course and its published
// lesson, while the editor's listing shows both courses.
TEST_F(learning_api, drafts_stay_hidden_from_members_and_the_home_counts_published_courses_only)
{
    const auto draft = create_course(json{{"title", "Unfinished"}, {"isFree", true}, {"status", 0}});
    const auto course = create_course(published_course("Ready"));
    add_lesson(course, "Out");
    // Status 0 makes this lesson a draft.
    const auto hidden = add_lesson(course, "Not yet", 0);

    EXPECT_EQ(call({get, course_path(draft) + "/view", {}, member_.token}).status, 404u);
    EXPECT_EQ(call({get, lesson_path(hidden) + "/view", {}, member_.token}).status, 404u);
    const auto view = member_course(course, member_);
    ASSERT_EQ(view["lessons"].size(), 1u);
    EXPECT_EQ(view["lessons"][0]["title"], "Out");

    const auto home = call({get, "/api/community/" + community_ + "/home", {}, member_.token}).body["community"];
    EXPECT_EQ(home["courseCount"], 1);
    ASSERT_EQ(home["courses"].size(), 1u);
    EXPECT_EQ(home["courses"][0]["lessonCount"], 1);
    EXPECT_EQ(call({get, courses_path(), {}, owner_.token}).body["totalCount"], 2) << "the editor lists both";
}

// Completing lessons: progress is a percentage of the course's lessons, and finishing every one
// completes the course and earns a certificate. The progress belongs to the member who did the
// work. Adding a lesson reopens the course and removes the certificate, and a completion can be
// undone with DELETE.
TEST_F(learning_api, completing_every_lesson_completes_the_course_and_earns_its_certificate)
{
    const auto course = create_course(published_course("Analytical"));
    const auto first = add_lesson(course, "One");
    const auto second = add_lesson(course, "Two");

    ASSERT_EQ(call({post, lesson_path(first) + "/complete", json::object(), member_.token}).status, 200u);
    // A second completion of the same lesson succeeds and does not count twice: one of two lessons
    // gives 50 percent.
    ASSERT_EQ(call({post, lesson_path(first) + "/complete", json::object(), member_.token}).status, 200u)
        << "completing twice is harmless";
    auto view = member_course(course, member_);
    EXPECT_EQ(view["progressPercent"], 50);
    EXPECT_EQ(view["isCompleted"], false);
    EXPECT_EQ(view["completedLessonIds"], json::array({first}));
    EXPECT_EQ(view["lessons"][0]["isCompleted"], true);
    EXPECT_TRUE(certificates(member_).empty());

    // The clock moves on before the last completion; the completedAt that comes back must then
    // equal the certificate's completedAt.
    advance(std::chrono::seconds{60});
    ASSERT_EQ(call({post, lesson_path(second) + "/complete", json::object(), member_.token}).status, 200u);
    view = member_course(course, member_);
    EXPECT_EQ(view["progressPercent"], 100);
    EXPECT_EQ(view["isCompleted"], true);
    EXPECT_TRUE(view["completedAt"].is_string());
    const auto earned = certificates(member_);
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]["courseId"], course);
    EXPECT_EQ(earned[0]["communityId"], community_);
    EXPECT_EQ(earned[0]["courseTitle"], "Analytical");
    EXPECT_EQ(earned[0]["completedAt"], view["completedAt"]);
    EXPECT_TRUE(certificates(paid_).empty()) << "progress is each member's own";
    EXPECT_EQ(call({get, lesson_path(second) + "/view", {}, member_.token}).body["lesson"]["isCompleted"], true);

    // A third lesson turns the count into 2 of 3, so the course is no longer complete and its
    // certificate no longer listed.
    add_lesson(course, "Three");
    EXPECT_EQ(member_course(course, member_)["isCompleted"], false) << "a new lesson reopens the course";
    EXPECT_TRUE(certificates(member_).empty());
    ASSERT_EQ(call({del, lesson_path(second) + "/complete", {}, member_.token}).status, 200u);
    EXPECT_EQ(member_course(course, member_)["completedLessonIds"], json::array({first}));
}

// Each invalid course, lesson or section body is refused with its status and exact message, and
// none of them is stored. An invalid update leaves the stored course unchanged.
TEST_F(learning_api, bad_course_and_lesson_bodies_are_refused_with_clear_messages_and_store_nothing)
{
    // The plan is added to another community, so naming it here must fail as an unknown plan.
    add_plan("plan-elsewhere", other_community());
    const auto course = create_course(published_course("Kept"));
    const auto other = create_course(published_course("Other"));
    // A section of the other course, used to check that a lesson cannot be placed in a section of
    // a different course.
    const auto foreign_group = call({post, course_path(other) + "/groups", json{{"title", "Theirs"}}, owner_.token});
    struct body_case {
        const char* name;
        std::string path;
        json body;
        unsigned status;
        std::string message;
    };
    // Starts from a valid published course and overrides the given fields, so each case fails on
    // one field only.
    const auto course_with = [](const json& changes) {
        auto body = published_course("Valid");
        for (const auto& [key, value] : changes.items()) body[key] = value;
        return body;
    };
    const auto lessons = course_path(course) + "/lessons";
    const std::vector<body_case> cases{
        {"a course without a title", courses_path(), json{{"isFree", true}}, 400, "Course title is required"},
        {"a course without an access choice", courses_path(), json{{"title", "x"}}, 400,
         "Please select an access level"},
        {"a paid course without plans", courses_path(), course_with({{"isFree", false}, {"planIds", nullptr}}), 400,
         "Please select at least one plan"},
        {"a plan of another community", courses_path(),
         course_with({{"isFree", false}, {"planIds", {"plan-elsewhere"}}}), 400, "Unknown plan: plan-elsewhere"},
        {"a price below 50 cents", courses_path(), course_with({{"oneTimePurchasePrice", 0.2}}), 400,
         "One-time purchase price must be at least $0.50"},
        {"a colour that is no colour", courses_path(), course_with({{"heroColor", "red;x"}}), 400,
         "The field 'heroColor' must be a colour: # and six hexadecimal digits."},
        {"a thumbnail from elsewhere", courses_path(),
         course_with({{"thumbnailUrl", "https://elsewhere.example/a.png"}}), 400,
         "The field 'thumbnailUrl' must hold images you uploaded."},
        {"an instructor who is no administrator", courses_path(), course_with({{"instructorId", "nobody"}}), 400,
         "The instructor must be one of the community's administrators."},
        {"an unknown status", courses_path(), course_with({{"status", 7}}), 400,
         "The field 'status' must be 0 (draft), 1 (published) or 2 (archived)."},
        {"a title too long", courses_path(), course_with({{"title", std::string(201, 't')}}), 400,
         "The title is too long: at most 200 characters."},
        {"a lesson without a title", lessons, json{{"content", "x"}}, 400, "Lesson title is required"},
        {"a lesson in another course's section", lessons,
         json{{"title", "x"}, {"lessonGroupId", foreign_group.body["group"]["id"]}}, 400,
         "The section does not belong to this course."},
        {"a lesson's content over its limit", lessons,
         json{{"title", "x"}, {"content", std::string(512 * 1024 + 1, 'c')}}, 413,
         "The lesson's content is too large: at most 512 KiB."},
        {"a section without a title", course_path(course) + "/groups", json::object(), 400,
         "Section title is required"},
        {"a body that is no object", courses_path(), json::array(), 400, ""},
    };
    // The non-object body has no expected message, so only its status and success flag are
    // checked.
    for (const auto& c : cases) {
        const auto answer = call({post, c.path, c.body, owner_.token});
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body.dump().substr(0, 300);
        EXPECT_EQ(answer.body["success"], false) << c.name;
        if (!c.message.empty()) EXPECT_EQ(answer.body["message"], c.message) << c.name;
    }
    // Only the two courses created above exist; no refused course was stored.
    EXPECT_EQ(call({get, courses_path(), {}, owner_.token}).body["totalCount"], 2) << "no refused course is stored";
    const auto stored = call({get, course_path(course), {}, owner_.token}).body["course"];
    EXPECT_TRUE(stored["lessons"].empty() && stored["lessonGroups"].empty()) << "no refused lesson or section";
    // An update that clears the title is refused, and the stored title stays "Kept".
    EXPECT_EQ(call({put, course_path(course), json{{"title", ""}}, owner_.token}).status, 400u);
    EXPECT_EQ(call({get, course_path(course), {}, owner_.token}).body["course"]["title"], "Kept");
}

// Every field the editor writes is read back unchanged. An instructor who has since lost the
// administrator role is kept on update, but naming a new non-administrator is refused. A partial
// update keeps the fields it leaves out, while choosing free clears the plans.
TEST_F(learning_api, the_editor_reads_back_what_it_wrote_and_a_former_instructor_stays_named)
{
    // Makes the member an administrator straight through the store so that they may be named
    // instructor.
    store::community_store{context_->db()}.set_role(community_, member_.id, store::community_role::admin, 0);
    const json written{{"title", "Engines"}, {"description", "All about them"}, {"heroColor", "#AA00ff"},
                       {"isFree", false},    {"planIds", {"plan-gold"}},        {"oneTimePurchasePrice", 9.99},
                       {"status", 0},        {"instructorId", member_.id},      {"instructorName", "Mo"}};
    const auto course = create_course(written);
    auto stored = call({get, course_path(course), {}, owner_.token}).body["course"];
    // Each written field is compared as written, including the mixed-case colour "#AA00ff" and the
    // price 9.99.
    for (const auto& [key, value] : written.items()) EXPECT_EQ(stored[key], value) << key;

    // The member is demoted again before the update that keeps them as instructor.
    store::community_store{context_->db()}.set_role(community_, member_.id, store::community_role::member, 0);
    auto changed = written;
    changed["title"] = "Engines, revised";
    ASSERT_EQ(call({put, course_path(course), changed, owner_.token}).status, 200u)
        << "the kept instructor is not asked again";
    changed["instructorId"] = paid_.id;
    EXPECT_EQ(call({put, course_path(course), changed, owner_.token}).status, 400u) << "a new one is";
    stored = call({get, course_path(course), {}, owner_.token}).body["course"];
    EXPECT_EQ(stored["title"], "Engines, revised");
    EXPECT_EQ(stored["instructorId"], member_.id);
    // The body holds only isFree.
    ASSERT_EQ(call({put, course_path(course), json{{"isFree", true}}, owner_.token}).status, 200u);
    stored = call({get, course_path(course), {}, owner_.token}).body["course"];
    EXPECT_EQ(stored["planIds"], json::array()) << "choosing free clears the plans";
    EXPECT_EQ(stored["description"], "All about them") << "what the body leaves out stays";
}

// A reorder gives the whole outline at once: sections with their lessons, then lessons outside any
// section. Lists that name a lesson from another course, name a lesson twice or use an unknown
// item type are refused and change nothing. Deleting a section keeps its lessons in the course.
TEST_F(learning_api, the_outline_is_reordered_whole_and_a_foreign_id_changes_nothing)
{
    const auto course = create_course(published_course("Ordered"));
    const std::string basics =
        call({post, course_path(course) + "/groups", json{{"title", "Basics"}}, owner_.token}).body["group"]["id"];
    const std::string advanced =
        call({post, course_path(course) + "/groups", json{{"title", "Advanced"}}, owner_.token}).body["group"]["id"];
    const auto a = add_lesson(course, "A");
    const auto b = add_lesson(course, "B");
    const auto c = add_lesson(course, "C");
    const auto outline = [&] { return call({get, course_path(course), {}, owner_.token}).body["course"]; };

    // The order asked for: Advanced holding C then A, Basics empty, and B outside any section.
    const json items = {{{"type", "group"}, {"id", advanced}, {"lessonIds", {c, a}}},
                        {{"type", "group"}, {"id", basics}, {"lessonIds", json::array()}},
                        {{"type", "lesson"}, {"id", b}}};
    ASSERT_EQ(call({put, course_path(course) + "/reorder", json{{"items", items}}, owner_.token}).status, 200u);
    auto stored = outline();
    EXPECT_EQ(stored["lessonGroups"][0]["title"], "Advanced");
    EXPECT_EQ(stored["lessonGroups"][0]["lessons"][0]["title"], "C");
    EXPECT_EQ(stored["lessonGroups"][0]["lessons"][1]["title"], "A");
    EXPECT_EQ(stored["lessons"][0]["title"], "B");

    const auto other = create_course(published_course("Other"));
    const auto foreign = add_lesson(other, "Foreign");
    // One refused list each: a lesson of another course, a duplicated lesson, and a type other
    // than group or lesson.
    for (const auto& bad : {json{{{"type", "lesson"}, {"id", foreign}}, {{"type", "lesson"}, {"id", a}}},
                            json{{{"type", "lesson"}, {"id", a}}, {{"type", "lesson"}, {"id", a}}},
                            json{{{"type", "chapter"}, {"id", a}}}}) {
        const auto refused = call({put, course_path(course) + "/reorder", json{{"items", bad}}, owner_.token});
        EXPECT_EQ(refused.status, 400u) << bad.dump();
    }
    // The whole outline compares equal to the one read before the refused attempts.
    EXPECT_EQ(outline(), stored) << "a refused order changes nothing";

    // With Advanced deleted, C and A stay in the course next to B, three lessons in all.
    ASSERT_EQ(call({del, course_path(course) + "/groups/" + advanced, {}, owner_.token}).status, 200u);
    EXPECT_EQ(outline()["lessons"].size(), 3u) << "a deleted section's lessons stay in the course";
}

// A lesson video: opening an upload URL sets videoStatus to 1, a PUT to that URL starts
// processing, and the lesson reaches status 3 with a playback id, which members also see. A reset
// then returns the lesson to status 0 with no playback id.
TEST_F(learning_api, a_lesson_video_goes_through_the_video_host_and_plays_once_ready)
{
    const auto course = create_course(published_course("Filmed"));
    const auto lesson = add_lesson(course, "On film");
    const auto opened = call({post, lesson_path(lesson) + "/upload-url", json::object(), owner_.token});
    ASSERT_EQ(opened.status, 200u) << opened.body.dump();
    const std::string url = opened.body["uploadUrl"];
    EXPECT_EQ(call({get, lesson_path(lesson), {}, owner_.token}).body["lesson"]["videoStatus"], 1);

    // A short body sent as the video/mp4 upload.
    const auto sample =
        "\x00\x00\x00\x18"
        "ftypmp42 a lesson"sv;
    ASSERT_EQ(call({put,
                    url.substr(context_->public_url().size()),
                    std::nullopt,
                    {},
                    {{"Content-Type", "video/mp4"}},
                    std::string{sample}})
                  .status,
              200u);
    json seen;
    // Processing runs on its own, so the member view is polled up to 100 times at 50 ms (about 5
    // s) until videoStatus reaches 3.
    for (int attempt = 0; attempt < 100; ++attempt) {
        seen = call({get, lesson_path(lesson) + "/view", {}, member_.token}).body["lesson"];
        if (seen["videoStatus"] == 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds{50});
    }
    ASSERT_EQ(seen["videoStatus"], 3);
    EXPECT_TRUE(seen["muxPlaybackId"].is_string());
    EXPECT_EQ(member_course(course, member_)["lessons"][0]["videoStatus"], 3);

    ASSERT_EQ(call({post, lesson_path(lesson) + "/reset-video", json::object(), owner_.token}).status, 200u);
    const auto reset = call({get, lesson_path(lesson), {}, owner_.token}).body["lesson"];
    EXPECT_EQ(reset["videoStatus"], 0);
    EXPECT_TRUE(reset["muxPlaybackId"].is_null());
}

// Resources are stored per course or per lesson and listed in the view they belong to. A file name
// with ".." segments is kept as its display name but never reaches the stored URL. Only an
// administrator may delete a resource.
TEST_F(learning_api, resources_of_a_course_and_a_lesson_are_listed_where_they_belong_and_deleted)
{
    const auto course = create_course(published_course("Downloads"));
    const auto lesson = add_lesson(course, "Worksheet");
    const auto upload = [&](const std::string& path, const std::string& name) {
        return call({post,
                     path,
                     std::nullopt,
                     owner_.token,
                     {{"Content-Type", upload_form_type}},
                     upload_form("a,b\n1,2\n", name, "text/csv")});
    };
    // The same CSV body is uploaded twice, once at course level and once at lesson level.
    const auto course_file = upload(course_path(course) + "/resources", "../../etc/passwd.csv");
    const auto lesson_file = upload(course_path(course) + "/lessons/" + lesson + "/resources", "sheet.csv");
    ASSERT_EQ(course_file.status, 200u) << course_file.body.dump();
    ASSERT_EQ(lesson_file.status, 200u) << lesson_file.body.dump();
    const std::string stored_url = course_file.body["resource"]["fileUrl"];
    EXPECT_EQ(stored_url.find(".."), std::string::npos) << "the name never becomes a path";
    // "a,b\n1,2\n" is 8 bytes, the size stored for the file.
    EXPECT_EQ(course_file.body["resource"]["fileSize"], 8);
    EXPECT_EQ(course_file.body["resource"]["contentType"], "text/csv");

    // The course view lists only the course-level file; the lesson-level file appears on the
    // lesson view alone.
    const auto view = member_course(course, member_);
    ASSERT_EQ(view["resources"].size(), 1u);
    EXPECT_EQ(view["resources"][0]["fileName"], "../../etc/passwd.csv");
    const auto opened = call({get, lesson_path(lesson) + "/view", {}, member_.token}).body["lesson"];
    ASSERT_EQ(opened["resources"].size(), 1u);
    EXPECT_EQ(opened["resources"][0]["fileName"], "sheet.csv");

    const std::string id = view["resources"][0]["id"];
    // A member's delete is refused with 403; the owner's succeeds and empties the list.
    EXPECT_EQ(call({del, course_path(course) + "/resources/" + id, {}, member_.token}).status, 403u);
    ASSERT_EQ(call({del, course_path(course) + "/resources/" + id, {}, owner_.token}).status, 200u);
    EXPECT_TRUE(member_course(course, member_)["resources"].empty());
}

}  // namespace
}  // namespace cloverhub::testing
