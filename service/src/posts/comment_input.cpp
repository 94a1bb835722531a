/*
 * Checks the text of a new comment before it is stored. The text is trimmed, must not be empty,
 * and must stay within posts::limits::max_comment_characters; otherwise an api_error 400 with a
 * message for the user is thrown.
 */
#include "posts/comment_input.hpp"

#include "common/api_error.hpp"
#include "common/json_input.hpp"
#include "messaging/message_views.hpp"
#include "posts/post_limits.hpp"

namespace cloverhub::api {

std::string read_comment_content(const api_request& request)
{
    auto content = trim(json_input{request}.optional_string("content").value_or(""));
    if (content.empty()) {
        throw api_error{400, "Write something before posting a comment."};
    }
    // Length is measured with character_count against the character limit, not by the string's
    // byte size.
    if (character_count(content) > posts::limits::max_comment_characters) {
        throw api_error{400, "The comment is too long: at most " +
                                 std::to_string(posts::limits::max_comment_characters) + " characters."};
    }
    return content;
}

}  // namespace cloverhub::api
