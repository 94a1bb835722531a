/*
 * Tests the community link page API. Administrators save and read the page at the community path,
 * and anyone reads an enabled page at a public slug path. path() builds the admin address from
 * community_, public_path() asks the owner's GET for the slug to form the visitor address, and
 * page() wraps a links list in a full save body. The tests cover who may read or write, how saved
 * links are trimmed and ordered, and that a refused body leaves the stored page as it was.
 */
#include "post_fixture.hpp"

namespace cloverhub::testing {
namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto get = http::verb::get;
constexpr auto put = http::verb::put;

class link_page_api : public post_server {
protected:
    std::string path() const { return "/api/community/" + community_ + "/linktree"; }
    std::string public_path()
    {
        // The slug comes from the owner's GET of the admin path, so the visitor address is known
        // before any page has been saved.
        return "/api/linktree/" +
               call({get, path(), std::nullopt, owner_.token}).body["linkTree"]["slug"].get<std::string>();
    }

    static json page(json links, bool enabled = true)
    {
        return {{"backgroundColor", "#112233"},
                {"isEnabled", enabled},
                {"communityLinkText", "Join us"},
                {"links", std::move(links)}};
    }
};

TEST_F(link_page_api, administrators_edit_and_anyone_reads_an_enabled_page_by_slug)
{
    const auto visitor_path = public_path();
    EXPECT_EQ(call({get, visitor_path, std::nullopt, ""}).status, 404u) << "nothing saved yet";

    struct access_case {
        http::verb method;
        const user* who;
        unsigned status;
    };
    const user visitor{"", ""};
    // The owner may read and write. The paying member, the plain member and the outsider get 403,
    // and a visitor with an empty token gets 401. The owner's PUT in this list is what saves the
    // page that is read afterwards.
    const std::vector<access_case> cases{
        {get, &owner_, 200},    {put, &owner_, 200},  {get, &paid_, 403},   {put, &member_, 403},
        {put, &outsider_, 403}, {get, &visitor, 401}, {put, &visitor, 401},
    };
    // The links are sent out of order, with a padded title and an upper-case scheme. The checks
    // below expect them sorted by sortOrder, the title trimmed to "First", and the second link's
    // url as sent.
    const auto body = page({{{"title", "Second"}, {"url", "https://b.example"}, {"sortOrder", 2}},
                            {{"title", " First "}, {"url", "HTTP://a.example"}, {"sortOrder", 1}}});
    for (const auto& c : cases) {
        const auto answer = call({c.method, path(), body, c.who->token});
        EXPECT_EQ(answer.status, c.status);
        if (c.status == 403) {
            EXPECT_EQ(answer.body["message"], "Only the community's administrators can edit its link page.");
        }
    }

    const auto shown = call({get, visitor_path, std::nullopt, ""});
    ASSERT_EQ(shown.status, 200u) << shown.body.dump();
    const auto& tree = shown.body["linkTree"];
    EXPECT_EQ(tree["communityName"], "Publishers");
    EXPECT_EQ(tree["backgroundColor"], "#112233");
    ASSERT_EQ(tree["links"].size(), 2u);
    EXPECT_EQ(tree["links"][0]["title"], "First");
    EXPECT_EQ(tree["links"][1]["url"], "https://b.example");

    // Saving an empty list with isEnabled false replaces the page, and the public GET then answers
    // 404 just as it does for an unknown slug.
    ASSERT_EQ(call({put, path(), page(json::array(), false), owner_.token}).status, 200u);
    EXPECT_EQ(call({get, visitor_path, std::nullopt, ""}).status, 404u) << "a disabled page is hidden";
    EXPECT_EQ(call({get, "/api/linktree/no-such-community", std::nullopt, ""}).status, 404u);
}

TEST_F(link_page_api, a_bad_page_is_refused_whole_and_the_saved_one_stays)
{
    const json good = page({{{"title", "Site"}, {"url", "https://example.com"}}});
    ASSERT_EQ(call({put, path(), good, owner_.token}).status, 200u);

    // Each bad body puts one valid link ahead of the faulty one, so a 400 shows the whole body is
    // refused even when part of it is fine.
    const auto link = [](json title, json url) {
        return page({{{"title", "Fine"}, {"url", "https://ok.example"}}, {{"title", title}, {"url", url}}});
    };
    json too_many = json::array();
    // 51 links is one more than the 50 the error message allows.
    for (int i = 0; i < 51; ++i) too_many.push_back({{"title", "L"}, {"url", "https://l.example"}});
    struct bad_case {
        const char* name;
        json body;
        std::string message;
    };
    const std::vector<bad_case> cases{
        {"script address", link("X", "javascript:alert(1)"), "Each link's 'url' must be an http or https address."},
        {"data address", link("X", "data:text/html,hi"), "Each link's 'url' must be an http or https address."},
        {"no scheme", link("X", "example.com"), "Each link's 'url' must be an http or https address."},
        {"line break", link("X", "https://a.example/\nx"), "Each link's 'url' must be an http or https address."},
        {"no url", link("X", nullptr), "Each link's 'url' must be an http or https address."},
        {"blank title", link("  ", "https://a.example"), "Each link needs a title of at most 100 characters."},
        {"long title", link(std::string(101, 't'), "https://a.example"),
         "Each link needs a title of at most 100 characters."},
        {"too many", page(too_many), "The field 'links' must be a list of at most 50 links."},
        {"not a list", page("https://a.example"), "The field 'links' must be a list of at most 50 links."},
    };
    for (const auto& c : cases) {
        const auto answer = call({put, path(), c.body, owner_.token});
        EXPECT_EQ(answer.status, 400u) << c.name;
        EXPECT_EQ(answer.body["message"], c.message) << c.name;
    }
    // After nine refused PUTs the page still holds the single link saved first.
    const auto kept = call({get, path(), std::nullopt, owner_.token}).body["linkTree"];
    ASSERT_EQ(kept["links"].size(), 1u);
    EXPECT_EQ(kept["links"][0]["title"], "Site");
}

}  // namespace
}  // namespace cloverhub::testing
