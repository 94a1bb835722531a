/*
 * Runs dispatch_command on each parsed message against FakeHost and RecordingReply, which append
 * to one shared Log. Each case's expected log therefore fixes both which host services run and
 * whether the answer comes before or after them. Scene sets what the fake desktop reports or
 * returns, and each row overrides single fields with designated initialisers. The last loop
 * requires every command in command_catalog to appear in at least one row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "core/command_dispatch.hpp"

namespace cloverhub {
namespace {

/// How the fake desktop answers.
struct Scene {
    // The defaults describe a desktop where everything works: a tray item exists, notifications
    // are allowed, every Outcome succeeds, no deep link is waiting and no update is found.
    bool tray_item = true;
    bool maximized = false;
    bool notifications = true;
    Outcome drag = {};
    Outcome shown = {};
    Outcome opened = {};
    Outcome restarted = {};
    std::optional<std::string> deep_link = std::nullopt;
    // nullopt means the check found no newer release; an unexpected value carries the check's
    // error text.
    std::expected<std::optional<Release>, std::string> update = std::nullopt;
    Outcome installed = {};
};

using Log = std::vector<std::string>;

/// Records every host-service call, in order, into the log it shares with the reply.
class FakeHost final : public HostServices {
public:
    // log_ is a reference, so the Log must outlive the host; each case builds both in the loop
    // body.
    FakeHost(Scene scene, Log& log) : scene_(std::move(scene)), log_(log) {}

    void minimize_window() override { log_.push_back("minimize_window"); }
    void maximize_window() override { log_.push_back("maximize_window"); }
    void unmaximize_window() override { log_.push_back("unmaximize_window"); }
    // window_is_maximized, has_tray_item and current_deep_link answer from the scene without
    // logging, so their rows show only the reply.
    bool window_is_maximized() const override { return scene_.maximized; }
    void hide_window() override { log_.push_back("hide_window"); }
    void show_window() override { log_.push_back("show_window"); }
    void unminimize_window() override { log_.push_back("unminimize_window"); }
    void focus_window() override { log_.push_back("focus_window"); }
    void close_window() override { log_.push_back("close_window"); }
    bool has_tray_item() const override { return scene_.tray_item; }
    Outcome start_window_drag() override {
        log_.push_back("start_window_drag");
        return scene_.drag;
    }
    // The fake calls done at once, so the reply's entry follows the host's entry directly in the
    // log.
    void query_notifications(AvailableHandler done) override {
        log_.push_back("query_notifications");
        done(scene_.notifications);
    }
    void show_notification(const std::string& title, const std::string& body, const std::optional<std::string>& tag,
                           OutcomeHandler done) override {
        // The entry reads title|body, with |#tag added only when a tag is present, so an empty tag
        // still leaves a trailing "|#".
        log_.push_back("show_notification " + title + "|" + body + (tag ? "|#" + *tag : ""));
        done(scene_.shown);
    }
    void show_unread(const UnreadAttention& attention) override {
        log_.push_back("show_unread " + attention.window_title + "|" +
                       std::string(tray_status_name(attention.tray_status)));
    }
    std::optional<std::string> current_deep_link() const override { return scene_.deep_link; }
    void open_external(const std::string& address, OutcomeHandler done) override {
        log_.push_back("open_external " + address);
        done(scene_.opened);
    }
    void check_for_update(UpdateCheckHandler done) override {
        log_.push_back("check_for_update");
        done(scene_.update);
    }
    void download_and_install_update(OutcomeHandler done) override {
        log_.push_back("download_and_install_update");
        done(scene_.installed);
    }
    // exit_process and restart_process only log, so the test keeps running and the reply's place
    // relative to them can be checked.
    void exit_process(int code) override { log_.push_back("exit_process " + std::to_string(code)); }
    Outcome restart_process() override {
        log_.push_back("restart_process");
        return scene_.restarted;
    }

private:
    Scene scene_;
    Log& log_;
};

class RecordingReply final : public CommandReply {
public:
    explicit RecordingReply(Log& log) : log_(log) {}
    // The value is logged as its JSON dump, so strings appear quoted and an empty answer as null.
    void resolve(const nlohmann::json& value) override { log_.push_back("resolve " + value.dump()); }
    void reject(const std::string& message) override { log_.push_back("reject " + message); }

private:
    Log& log_;
};

// Builds a failed Outcome whose message the matching row expects after "reject ".
const auto kFailed = [](const char* why) { return Outcome(std::unexpected(std::string(why))); };

// The result is dereferenced without a check, so this manifest text must parse.
Release release_1_0_57() {
    return *parse_release_manifest(
        R"({"version":"1.0.57","notes":"Faster rooms","url":"https://r.example/a.tar.gz","signature":"c2ln"})");
}

TEST(CommandDispatch, RunsEachCommandAgainstTheHostServicesAndAnswersIt) {
    // Among the rows: an unread count of 3 puts "(3) " before the title and asks for attention,
    // while 0 and -0 clear it. The largest unsigned 64-bit value is kept whole, and -1 is
    // rejected. An exit code defaults to 0, 255 is the highest accepted and 256 or -1 are rejected
    // before any host call. window.close, and window.hide with no tray item, answer before
    // closing.
    const struct {
        std::string message;
        Log expected;
        Scene scene = {};
    } cases[] = {
        {R"({"command":"window.minimize"})", {"minimize_window", "resolve null"}},
        {R"({"command":"window.maximize"})", {"maximize_window", "resolve null"}},
        {R"({"command":"window.unmaximize"})", {"unmaximize_window", "resolve null"}},
        {R"({"command":"window.isMaximized"})", {"resolve false"}},
        {R"({"command":"window.isMaximized"})", {"resolve true"}, {.maximized = true}},
        {R"({"command":"window.hide"})", {"hide_window", "resolve null"}},
        // Hidden without a tray item, the window could not be brought back: it closes instead.
        {R"({"command":"window.hide"})", {"resolve null", "close_window"}, {.tray_item = false}},
        {R"({"command":"window.show"})", {"show_window", "resolve null"}},
        {R"({"command":"window.unminimize"})", {"unminimize_window", "resolve null"}},
        {R"({"command":"window.setFocus"})", {"focus_window", "resolve null"}},
        // The page goes with the window, so it hears its answer first.
        {R"({"command":"window.close"})", {"resolve null", "close_window"}},
        {R"({"command":"window.startDragging"})", {"start_window_drag", "resolve null"}},
        {R"({"command":"window.startDragging"})",
         {"start_window_drag", "reject no button held"},
         {.drag = kFailed("no button held")}},
        {R"({"command":"app.name"})", {R"(resolve "Cloverhub")"}},
        {R"({"command":"app.version"})", {"resolve \"" + std::string(app_version()) + "\""}},
        {R"({"command":"app.setUnreadCount","args":{"count":3}})",
         {"show_unread (3) Cloverhub|NeedsAttention", "resolve null"}},
        {R"({"command":"app.setUnreadCount","args":{"count":0}})", {"show_unread Cloverhub|Active", "resolve null"}},
        {R"({"command":"app.setUnreadCount","args":{"count":-0}})", {"show_unread Cloverhub|Active", "resolve null"}},
        // Beyond the signed range the count must not wrap round to a negative one.
        {R"({"command":"app.setUnreadCount","args":{"count":18446744073709551615}})",
         {"show_unread (18446744073709551615) Cloverhub|NeedsAttention", "resolve null"}},
        {R"({"command":"app.setUnreadCount","args":{"count":-1}})",
         {R"(reject app.setUnreadCount: "count" must not be negative)"}},
        {R"({"command":"notification.isPermissionGranted"})", {"query_notifications", "resolve true"}},
        {R"({"command":"notification.isPermissionGranted"})",
         {"query_notifications", "resolve false"},
         {.notifications = false}},
        {R"({"command":"notification.requestPermission"})", {"query_notifications", R"(resolve "granted")"}},
        {R"({"command":"notification.requestPermission"})",
         {"query_notifications", R"(resolve "denied")"},
         {.notifications = false}},
        {R"({"command":"notification.show","args":{"title":"Hi","body":"there"}})",
         {"show_notification Hi|there", "resolve null"}},
        {R"({"command":"notification.show","args":{"title":"Only a title"}})",
         {"show_notification Only a title|", "resolve null"}},
        {R"({"command":"notification.show","args":{"title":"Hi","body":"there","tag":"chat:7"}})",
         {"show_notification Hi|there|#chat:7", "resolve null"}},
        // An empty tag is still one the page asked to hear back.
        {R"({"command":"notification.show","args":{"title":"Hi","tag":""}})",
         {"show_notification Hi||#", "resolve null"}},
        {R"({"command":"notification.show","args":{"title":"Hi"}})",
         {"show_notification Hi|", "reject no service"},
         {.shown = kFailed("no service")}},
        {R"({"command":"deepLink.getCurrent"})", {"resolve null"}},
        {R"({"command":"deepLink.getCurrent"})",
         {R"(resolve "cloverhub://app/notifications")"},
         {.deep_link = "cloverhub://app/notifications"}},
        {R"({"command":"shell.open","args":{"url":"mailto:a@b.c"}})", {"open_external mailto:a@b.c", "resolve null"}},
        {R"({"command":"shell.open","args":{"url":"file:///etc/passwd"}})",
         {"open_external file:///etc/passwd", "reject refused"},
         {.opened = kFailed("refused")}},
        {R"({"command":"process.exit"})", {"resolve null", "exit_process 0"}},
        {R"({"command":"process.exit","args":{"code":255}})", {"resolve null", "exit_process 255"}},
        {R"({"command":"process.exit","args":{"code":256}})", {R"(reject process.exit: "code" must be 0 to 255)"}},
        {R"({"command":"process.exit","args":{"code":-1}})", {R"(reject process.exit: "code" must be 0 to 255)"}},
        {R"({"command":"process.restart"})", {"restart_process", "resolve null"}},
        {R"({"command":"process.restart"})",
         {"restart_process", "reject path unknown"},
         {.restarted = kFailed("path unknown")}},
        {R"({"command":"updater.check"})", {"check_for_update", "resolve null"}},
        {R"({"command":"updater.check"})",
         {"check_for_update", "resolve " + update_answer(release_1_0_57(), app_version()).dump()},
         {.update = release_1_0_57()}},
        {R"({"command":"updater.check"})",
         {"check_for_update", "reject Download request failed with status: 500"},
         {.update = std::unexpected(std::string("Download request failed with status: 500"))}},
        {R"({"command":"updater.downloadAndInstall"})", {"download_and_install_update", "resolve null"}},
        {R"({"command":"updater.downloadAndInstall"})",
         {"download_and_install_update", "reject the update signature does not match the downloaded file"},
         {.installed = kFailed("the update signature does not match the downloaded file")}},
    };
    // Names of the commands the rows exercise, for the coverage loop at the end.
    std::set<std::string_view> covered;
    for (const auto& c : cases) {
        const auto command = parse_command_message(c.message);
        // A message that fails to parse stops the test, because every row must reach the
        // dispatcher.
        ASSERT_TRUE(command.has_value()) << c.message;
        covered.insert(command->name);
        // A new log and host for each case keep entries from carrying over between rows.
        Log log;
        FakeHost host(c.scene, log);
        // The reply goes in as a shared pointer and writes into the same log as the host.
        dispatch_command(*command, host, std::make_shared<RecordingReply>(log));
        EXPECT_EQ(log, c.expected) << c.message;
    }
    // A command added to the allow-list needs its row here as much as its handler.
    for (const auto& spec : command_catalog()) EXPECT_TRUE(covered.contains(spec.name)) << spec.name;
}

}  // namespace
}  // namespace cloverhub
