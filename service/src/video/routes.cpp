#include "video/routes.hpp"

#include "uploads/upload_store.hpp"
#include "video/video_host.hpp"

namespace cloverhub::video {

void register_routes(router& routes, const std::shared_ptr<service_context>& context)
{
    api::add_video_routes(routes, context);
    uploads::upload_store{video_folder(*context)}.remove_stale_temporaries();
    // The domains that listen for video states register before this one.
    finish_interrupted(*context);
}

}  // namespace cloverhub::video
