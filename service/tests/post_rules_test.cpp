/*
 * Unit tests for two helpers that need no server. rich_text_preview turns editor HTML into plain
 * text cut to a number of characters. The reaction helpers list nonzero counts in a fixed kind
 * order and add them up. Each case carries a name that is printed when it fails.
 */
#include "posts/reaction_kinds.hpp"
#include "posts/rich_text_preview.hpp"

#include <gtest/gtest.h>

namespace cloverhub::testing {
namespace {

TEST(rich_text_preview, reads_the_text_of_the_editors_markup)
{
    struct preview_case {
        const char* name;
        std::string html;
        std::size_t max_characters;
        std::string preview;
    };
    // Only the listed character references are decoded; &copy; and broken ones stay as written.
    // The cut counts characters, so four two-byte é with a limit of 2 keep two of them and add
    // "...". Text exactly at the limit gets no "...".
    const std::vector<preview_case> cases{
        {"blocks separate words", "<h2>Title</h2><p>First.</p><ul><li>one</li><li>two</li></ul>", 100,
         "Title First. one two"},
        {"inline markup does not", "<p><strong>Bold</strong>ly <em>go</em>ing, <a href=\"https://x\">link</a>s</p>",
         100, "Boldly going, links"},
        {"line breaks and white space collapse", "<p>one<br>two \n\t three</p>", 100, "one two three"},
        {"references are decoded", "<p>Fish &amp; chips &lt;3 &quot;yes&quot; &#39;no&#39; caf&#233; &#x1F600;</p>",
         100, "Fish & chips <3 \"yes\" 'no' caf\u00E9 \U0001F600"},
        {"a non-breaking space is a blank", "<p>a&nbsp;&nbsp;b</p>", 100, "a b"},
        {"unknown or broken references stay", "<p>&copy; &#xZZ; &amp</p>", 100, "&copy; &#xZZ; &amp"},
        {"script and style say nothing", "<p>a</p><script>alert('<p>x</p>')</script><STYLE>p{}</STYLE><p>b</p>", 100,
         "a b"},
        {"an unclosed script hides the rest", "<p>a</p><script>never ends", 100, "a"},
        {"a broken tag ends the text", "<p>kept</p><p", 100, "kept"},
        {"images leave no text", "<p><img src=\"https://x/a.png\" alt=\"cat\"></p>", 100, ""},
        {"cut to whole characters", "<p>\u00E9\u00E9\u00E9\u00E9</p>", 2, "\u00E9\u00E9..."},
        {"short enough, not cut", "<p>abc</p>", 3, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api::rich_text_preview(c.html, c.max_characters), c.preview) << c.name;
    }
}

TEST(reaction_list, keeps_the_pickers_order_and_leaves_out_kinds_without_reactions)
{
    // Heart is left out because its count is zero. The output follows the kind order ThumbsUp,
    // Sad, Angry rather than the input order. The total is 2 + 0 + 1 + 4 = 7, and empty input
    // gives an empty array.
    const std::vector<store::reaction_count> counts{{"Angry", 2}, {"Heart", 0}, {"ThumbsUp", 1}, {"Sad", 4}};
    EXPECT_EQ(api::reaction_list_json(counts),
              nlohmann::json::parse(R"([{"emoji":"ThumbsUp","count":1},{"emoji":"Sad","count":4},
                                        {"emoji":"Angry","count":2}])"));
    EXPECT_EQ(api::reaction_total(counts), 7);
    EXPECT_EQ(api::reaction_list_json({}), nlohmann::json::array());
}

}  // namespace
}  // namespace cloverhub::testing
