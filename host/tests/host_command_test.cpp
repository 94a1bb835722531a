/*
 * Tests how the host accepts command messages from its own page. accept_command_message first
 * checks the sending page's address, then hands the text to parse_command_message. That parser
 * checks size, JSON shape, the allow-list and each argument's type, and resolves the wire name to
 * a CommandId. Refusals are matched by a fragment of their error text rather than the whole
 * message. json_text and the catalog lookup are checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host_command.hpp"

namespace cloverhub {
namespace {

// Each case gives the message, whether it is accepted, a fragment its error must contain, and the
// sending page. Names match case-sensitively and untrimmed, members other than command and args
// are refused, and absent or null args are accepted. A tag of exactly kMaxNotificationTagBytes
// passes while one byte more fails.
TEST(HostCommand, AcceptsTheAllowListAndRefusesEverythingElse) {
    // Only this origin may call. The cases with another site, a host that merely begins with
    // localhost, about:blank or an empty address all fail with "not allowed to call", although
    // their message is valid.
    constexpr const char* kOwnPage = "cloverhub-app://localhost/app/home";
    const struct {
        std::string message;
        bool accepted;
        std::string error_part;
        // Defaulted, so most cases give only message, outcome and error fragment.
        const char* page = kOwnPage;
    } cases[] = {
        {R"({"command":"window.minimize"})", true, ""},
        {R"({"command":"window.isMaximized","args":{}})", true, ""},
        {R"({"command":"app.version","args":null})", true, ""},
        {R"({"command":"notification.show","args":{"title":"Hi","body":"there"}})", true, ""},
        {R"({"command":"notification.show","args":{"title":"Only a title"}})", true, ""},
        {R"({"command":"notification.show","args":{"title":"Hi","tag":"chat:7"}})", true, ""},
        {R"({"command":"notification.show","args":{"title":"Hi","tag":")" + std::string(kMaxNotificationTagBytes, 't') +
             R"("}})",
         true, ""},
        {R"({"command":"notification.show","args":{"title":"Hi","tag":")" +
             std::string(kMaxNotificationTagBytes + 1, 't') + R"("}})",
         false, "notification.show: \"tag\" is longer than 256 bytes"},
        {R"({"command":"notification.show","args":{"title":"Hi","tag":7}})", false, "\"tag\" must be a string"},
        {R"({"command":"app.setUnreadCount","args":{"count":3}})", true, ""},
        {R"({"command":"app.setUnreadCount","args":{}})", false, "needs the argument \"count\""},
        {R"({"command":"app.setUnreadCount","args":{"count":"3"}})", false, "\"count\" must be an integer"},
        {R"({"command":"app.setUnreadCount","args":{"count":2.5}})", false, "\"count\" must be an integer"},
        {R"({"command":"shell.open","args":{"url":"https://example.com"}})", true, ""},
        {R"({"command":"process.exit","args":{"code":3}})", true, ""},
        {R"({"command":"updater.check"})", true, ""},
        {R"({"command":"fs.readFile","args":{"path":"/etc/passwd"}})", false, "command not allowed: fs.readFile"},
        {R"({"command":"Window.Minimize"})", false, "command not allowed"},
        {R"({"command":"window.minimize "})", false, "command not allowed"},
        {R"({"command":42})", false, "no \"command\" string"},
        {R"({"args":{}})", false, "no \"command\" string"},
        {R"({"command":"window.minimize","extra":1})", false, "unknown member \"extra\""},
        {R"({"command":"window.minimize","args":[1]})", false, "\"args\" must be an object"},
        {R"({"command":"window.minimize","args":{"force":true}})", false, "does not take the argument \"force\""},
        {R"({"command":"notification.show","args":{"body":"no title"}})", false, "needs the argument \"title\""},
        {R"({"command":"notification.show","args":{"title":7}})", false, "\"title\" must be a string"},
        {R"({"command":"shell.open","args":{"url":["https://example.com"]}})", false, "\"url\" must be a string"},
        {R"({"command":"process.exit","args":{"code":"1"}})", false, "\"code\" must be an integer"},
        {R"({"command":"process.exit","args":{"code":1.5}})", false, "\"code\" must be an integer"},
        {R"({"command":"window.minimize")", false, "not valid JSON"},
        {"", false, "not valid JSON"},
        {R"(["window.minimize"])", false, "must be a JSON object"},
        {R"({"command":"app.version"})", false, "not allowed to call", "https://evil.example/"},
        {R"({"command":"app.version"})", false, "not allowed to call", "cloverhub-app://localhost.evil.example/"},
        {R"({"command":"app.version"})", false, "not allowed to call", "about:blank"},
        {R"({"command":"app.version"})", false, "not allowed to call", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = accept_command_message(c.page, c.message);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.message;
        if (!parsed) {
            // An empty fragment is found at position 0 of any error, so a case wrongly refused is
            // reported only by the check above.
            EXPECT_NE(parsed.error().find(c.error_part), std::string::npos) << c.message << " -> " << parsed.error();
        }
    }
}

TEST(HostCommand, RefusesAnOversizedMessageBeforeParsingIt) {
    const std::string prefix = R"({"command":"notification.show","args":{"title":")";
    const std::string suffix = R"("}})";
    // The filler makes the text exactly kMaxCommandMessageBytes long. With a limit of 1000, the
    // 48-byte prefix and 3-byte suffix leave 949 x characters.
    std::string fits = prefix + std::string(kMaxCommandMessageBytes - prefix.size() - suffix.size(), 'x') + suffix;
    EXPECT_TRUE(parse_command_message(fits).has_value());
    // A trailing space is still valid JSON, so this refusal can come only from the size check,
    // which therefore runs before parsing.
    const auto over = parse_command_message(fits + " ");
    ASSERT_FALSE(over.has_value());
    EXPECT_NE(over.error().find("too large"), std::string::npos);
}

// The parse keeps both the resolved id and the name as sent, with args as the object from the
// message.
TEST(HostCommand, KeepsTheArgumentsAndTheWireName) {
    const auto parsed = parse_command_message(R"({"command":"shell.open","args":{"url":"mailto:a@b.c"}})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->id, CommandId::ShellOpen);
    EXPECT_EQ(parsed->name, "shell.open");
    EXPECT_EQ(parsed->args.at("url"), "mailto:a@b.c");
    // Commands without arguments get an empty object, so handlers never meet null.
    EXPECT_TRUE(parse_command_message(R"({"command":"app.name"})")->args.is_object());
}

// The stray \xff becomes the UTF-8 bytes of U+FFFD and the valid string passes unchanged, so
// invalid bytes are replaced rather than failing serialisation.
TEST(HostCommand, SerialisesPayloadsWithBytesThatAreNotUtf8) {
    const nlohmann::json links = std::vector<std::string>{"cloverhub://app/\xff", "cloverhub://app/ok"};
    EXPECT_EQ(json_text(links), "[\"cloverhub://app/\xef\xbf\xbd\",\"cloverhub://app/ok\"]");
}

// Each name must resolve to its own entry's id; two entries sharing a name would make one resolve
// to the other's id.
TEST(HostCommand, EveryCatalogNameIsUniqueAndFindable) {
    for (const auto& spec : command_catalog()) {
        const auto found = find_command(spec.name);
        ASSERT_TRUE(found.has_value()) << spec.name;
        EXPECT_EQ(found->id, spec.id) << spec.name;
    }
}

}  // namespace
}  // namespace cloverhub
