#include "core/build_settings.hpp"

// The build passes every setting; a missing one is a build error here rather than a silent default.
#if !defined(CLOVERHUB_VERSION) || !defined(CLOVERHUB_UPDATE_ENDPOINT) || !defined(CLOVERHUB_UPDATE_PUBLIC_KEY) || \
    !defined(CLOVERHUB_UPDATE_ALLOW_LEGACY_SIGNATURES)
#error "build_settings.cpp needs the CLOVERHUB_VERSION and CLOVERHUB_UPDATE_* definitions"
#endif

namespace cloverhub {

std::string_view app_version() { return CLOVERHUB_VERSION; }
std::string_view update_endpoint() { return CLOVERHUB_UPDATE_ENDPOINT; }
std::string_view update_public_key() { return CLOVERHUB_UPDATE_PUBLIC_KEY; }
bool update_allows_legacy_signatures() { return CLOVERHUB_UPDATE_ALLOW_LEGACY_SIGNATURES != 0; }

}  // namespace cloverhub
