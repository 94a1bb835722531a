/*
 * Table-driven tests of is_private_origin, classify_navigation and extract_deep_links. Each row
 * pairs an input with its expected answer, and a failing row prints its input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/address_policy.hpp"
#include "core/deep_links.hpp"

namespace cloverhub {
namespace {

// Only the exact scheme and host pass, in any letter case and with any path, query or fragment. A
// longer host, userinfo, a port, missing slashes, another scheme and the empty string are all
// refused.
TEST(AddressPolicy, RecognisesOnlyTheExactPrivateOrigin) {
    const struct {
        const char* uri;
        bool is_private;
    } cases[] = {
        {"cloverhub-app://localhost/", true},
        {"cloverhub-app://localhost", true},
        {"cloverhub-app://localhost/app/notifications?x=1#top", true},
        {"CLOVERHUB-APP://LOCALHOST/", true},
        {"cloverhub-app://localhost.evil.com/", false},
        {"cloverhub-app://localhostx/", false},
        {"cloverhub-app://evil.com/localhost/", false},
        {"cloverhub-app://user@localhost/", false},
        {"cloverhub-app://localhost:8080/", false},
        {"cloverhub-app:localhost/", false},
        {"cloverhub-apps://localhost/", false},
        {"https://localhost/", false},
        {"about:blank", false},
        {"", false},
    };
    // Streaming the uri into the expectation labels a failing row with its input.
    for (const auto& c : cases) EXPECT_EQ(is_private_origin(c.uri), c.is_private) << c.uri;
}

// Allow covers the private origin, blank and srcdoc pages, and blobs of the private origin. Web,
// mail and phone addresses open outside the application. Everything else is dropped, including a
// host-less https address, an address with a space or newline, and a relative path.
TEST(AddressPolicy, ClassifiesNavigations) {
    using enum NavigationVerdict;
    const struct {
        const char* uri;
        NavigationVerdict verdict;
    } cases[] = {
        {"cloverhub-app://localhost/login", Allow},
        {"about:blank", Allow},
        {"about:srcdoc", Allow},
        {"blob:cloverhub-app://localhost/0b6f-4c1e", Allow},
        {"blob:https://evil.example/0b6f-4c1e", Drop},
        {"about:config", Drop},
        {"https://checkout.example.com/pay?session=1", OpenExternally},
        {"http://example.com", OpenExternally},
        {"mailto:help@cloverhub.test", OpenExternally},
        {"tel:+15551234", OpenExternally},
        {"https://", Drop},
        {"file:///etc/passwd", Drop},
        {"javascript:alert(1)", Drop},
        {"data:text/html,hi", Drop},
        {"ssh://example.com", Drop},
        {"cloverhub://app/notifications", Drop},
        {"https://example.com/a b", Drop},
        {"https://example.com/\n", Drop},
        {"/relative/path", Drop},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_navigation(c.uri), c.verdict) << c.uri;
}

// Order and the original spelling are kept, so the mixed-case link comes back mixed-case, and a
// bare scheme with nothing after it counts. Options, other schemes, a scheme with an extra letter,
// file paths and a link containing a space are left out.
TEST(DeepLinks, KeepsOnlyTheApplicationsOwnSchemeInOrder) {
    const std::vector<std::string> arguments{
        "--automation",
        "cloverhub://app/notifications",
        "https://example.com",
        "CloverHub://app/community/7?tab=events",
        "cloverhub-app://localhost/",
        "cloverhubx://app",
        "cloverhub:",
        "/home/user/file.txt",
        "cloverhub://a b",
    };
    const std::vector<std::string> expected{"cloverhub://app/notifications", "CloverHub://app/community/7?tab=events",
                                            "cloverhub:"};
    EXPECT_EQ(extract_deep_links(arguments), expected);
    // An empty argument list gives an empty result, not an error.
    EXPECT_TRUE(extract_deep_links({}).empty());
}

}  // namespace
}  // namespace cloverhub
