#pragma once

#include "post_fixture.hpp"
#include "test_client.hpp"

#include <string>
#include <string_view>

namespace cloverhub::testing {

/// The community of post_server with helpers for its folders, albums and libraries. `paid_`
/// subscribes to "plan-gold" here, so containers sold by that plan open to them and stay locked
/// to `member_`.
class media_server : public post_server {
protected:
    void SetUp() override
    {
        post_server::SetUp();
        subscribe(paid_, "plan-gold");
    }

    /// The API path of something in the community, such as "/photo-albums".
    [[nodiscard]] std::string path(std::string_view rest) const
    {
        return "/api/community/" + community_ + std::string{rest};
    }

    /// A container body open to every member.
    static nlohmann::json free_body(const std::string& name)
    {
        return {{"name", name}, {"description", "About " + name}, {"isFree", true}};
    }

    /// A container body sold by "plan-gold".
    static nlohmann::json gold_body(const std::string& name)
    {
        return {{"name", name}, {"description", "About " + name}, {"isFree", false}, {"planIds", {"plan-gold"}}};
    }

    /// Creates a container as the owner and returns its id; the answer names it `single`.
    std::string create(std::string_view collection, const nlohmann::json& body, const std::string& single)
    {
        const auto answer = call({boost::beast::http::verb::post, path(collection), body, owner_.token});
        EXPECT_EQ(answer.status, 200u) << answer.body.dump();
        return answer.body[single]["id"];
    }

    /// Uploads one file through a form as the given user.
    api_reply upload(const std::string& target, const user& who, std::string_view bytes, std::string_view name,
                     std::string_view type)
    {
        return call({boost::beast::http::verb::post,
                     target,
                     std::nullopt,
                     who.token,
                     {{"Content-Type", upload_form_type}},
                     upload_form(bytes, name, type)});
    }

    /// Fetches an address of this service as it comes, without a token, as a browser or podcast app does.
    test_response fetch(const std::string& url, const std::string& range = {})
    {
        const auto target = url.starts_with(context_->public_url()) ? url.substr(context_->public_url().size()) : url;
        test_connection connection{port()};
        auto request = make_request(boost::beast::http::verb::get, target);
        if (!range.empty()) request.set(boost::beast::http::field::range, range);
        return connection.exchange(std::move(request));
    }
};

}  // namespace cloverhub::testing
