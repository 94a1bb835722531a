/*
 * Tests the rules that decide whether an address is handed to the outside. outside_address takes
 * an address with whether it came from the main frame and whether a user gesture triggered it, and
 * returns either the address to open or refusal text. without_mailto_attachments removes
 * attachment-like fields from a mailto query and keeps the message fields. Both tests loop over a
 * case table and label each failure with its input.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/outside_open.hpp"

namespace cloverhub {
namespace {

TEST(OutsideOpen, OnlyTheMainFrameOrAUserClickSendsAnAddressOutside) {
    // Named flags keep the rows readable. For an allowed scheme, only a frame request without a
    // click is refused; the main frame or a click is enough.
    constexpr bool kMain = true, kFrame = false, kClick = true, kNoClick = false;
    const struct {
        const char* address;
        bool main_frame;
        bool user_gesture;
        const char* opened;  // null when the request stays inside
    } cases[] = {
        {"https://example.com/pay", kMain, kNoClick, "https://example.com/pay"},
        {"https://example.com/pay", kFrame, kClick, "https://example.com/pay"},
        {"https://example.com/pay", kFrame, kNoClick, nullptr},
        {"mailto:help@cloverhub.test", kMain, kNoClick, "mailto:help@cloverhub.test"},
        {"mailto:help@cloverhub.test", kFrame, kClick, "mailto:help@cloverhub.test"},
        {"mailto:help@cloverhub.test", kFrame, kNoClick, nullptr},
        {"tel:+15551234", kFrame, kNoClick, nullptr},
        {"tel:+15551234", kFrame, kClick, "tel:+15551234"},
        // What the user clicked still loses its attachments.
        {"mailto:a@b.c?subject=Hi&attach=/etc/passwd", kFrame, kClick, "mailto:a@b.c?subject=Hi"},
        {"MailTo:a@b.c?Attachment=~/.ssh/id_ed25519", kMain, kNoClick, "MailTo:a@b.c"},
        // Nothing but the four outside schemes leaves, whoever asks.
        {"file:///etc/passwd", kMain, kClick, nullptr},
        {"cloverhub-app://localhost/", kMain, kClick, nullptr},
        {"javascript:alert(1)", kMain, kClick, nullptr},
        {"https://", kMain, kClick, nullptr},
        {"", kMain, kClick, nullptr},
    };
    for (const auto& c : cases) {
        // The result is expected-like: a value holds the possibly rewritten address to open, and
        // an error holds the reason for refusing.
        const auto opened = outside_address({c.address, c.main_frame, c.user_gesture});
        const std::string label =
            std::string(c.address) + (c.main_frame ? " main" : " frame") + (c.user_gesture ? " click" : " no click");
        // When a case expects an address but the call refused, the refusal text is compared
        // instead of dereferencing an empty result, so the failure message shows the reason.
        if (c.opened)
            EXPECT_EQ(opened ? *opened : "refused: " + opened.error(), c.opened) << label;
        else
            EXPECT_FALSE(opened.has_value()) << label << " -> " << *opened;
    }
}

TEST(OutsideOpen, MailtoKeepsOnlyItsMessageFields) {
    const struct {
        const char* address;
        const char* kept;
    } cases[] = {
        {"mailto:a@b.c", "mailto:a@b.c"},
        {"mailto:a@b.c?subject=Hi&body=See%20you&cc=d@e.f", "mailto:a@b.c?subject=Hi&body=See%20you&cc=d@e.f"},
        {"mailto:a@b.c?attach=/etc/passwd", "mailto:a@b.c"},
        {"mailto:a@b.c?ATTACH=x&Subject=Hi", "mailto:a@b.c?Subject=Hi"},
        {"mailto:a@b.c?subject=Hi&attachment=x&body=y", "mailto:a@b.c?subject=Hi&body=y"},
        {"mailto:a@b.c?attachments=x&file=y&X-Attach=z", "mailto:a@b.c"},
        // An encoded name is the same name to a mail program that decodes it.
        {"mailto:a@b.c?%61ttach=/etc/passwd&%73ubject=Hi", "mailto:a@b.c?%73ubject=Hi"},
        {"mailto:a@b.c?sub%ZZject=Hi&to=x@y.z", "mailto:a@b.c?to=x@y.z"},
        // Some programs split fields at ';' as well as '&'.
        {"mailto:a@b.c?subject=Hi;attach=/etc/passwd", "mailto:a@b.c?subject=Hi%3Battach=/etc/passwd"},
        {"mailto:?to=a@b.c&&attach=x&", "mailto:?to=a@b.c"},
        {"mailto:a@b.c?", "mailto:a@b.c"},
    };
    // Each comparison is exact. In the "ATTACH=x&Subject=Hi" case, the field name is matched
    // without regard to case, while the kept field keeps its spelling. A ';' is re-encoded as %3B,
    // so "subject=Hi;attach=..." stays one subject field. Empty fields and a bare trailing '?'
    // disappear.
    for (const auto& c : cases) EXPECT_EQ(without_mailto_attachments(c.address), c.kept) << c.address;
}

}  // namespace
}  // namespace cloverhub
