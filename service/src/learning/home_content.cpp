/*
 * Adds the community's published courses to a home payload as cards built for this viewer, with
 * their count; a caller without identity is passed on as no user id.
 */
#include "learning/home_content.hpp"

#include "learning/course_views.hpp"

namespace cloverhub::learning {

void add_home_content(nlohmann::json& home, service_context& context, const store::community_record& community,
                      std::optional<store::community_role> role, const std::optional<api::identity>& caller)
{
    const auto user_id = caller ? std::optional{caller->user_id} : std::nullopt;
    auto courses = nlohmann::json::array();
    for (const auto& course : store::course_store{context.db()}.published(community.id)) {
        courses.push_back(api::course_summary_json(context, course, user_id, role));
    }
    home["courseCount"] = courses.size();
    home["courses"] = std::move(courses);
}

}  // namespace cloverhub::learning
