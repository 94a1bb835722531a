#include "platform/gtk/gtk_platform.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/app_identity.hpp"
#include "core/deep_links.hpp"
#include "core/socket_folder.hpp"
#include "core/startup.hpp"
#include "platform/gtk/asset_scheme.hpp"
#include "platform/gtk/automation.hpp"
#include "platform/gtk/navigation_policy.hpp"
#include "platform/gtk/paint_probe.hpp"
#include "platform/gtk/resize_edges.hpp"
#include "platform/gtk/shortcuts.hpp"

namespace cloverhub::gtk {

namespace {

/// Name of the event that carries newly opened deep links to the page.
constexpr const char* kDeepLinkEvent = "deepLink.newUrl";
/// Name of the event that carries the window's new inner size to the page.
constexpr const char* kResizedEvent = "window.resized";
/// Name of the event that carries the tag of a clicked notification to the page.
constexpr const char* kNotificationClickedEvent = "notification.clicked";
/// Name of the event that carries an update download's progress to the page.
constexpr const char* kUpdateProgressEvent = "updater.progress";

GdkPixbuf* pixbuf_from(const EmbeddedImage& image) {
    // The pixels live in the executable's read-only data for the whole run, so the pixbuf can
    // borrow them instead of copying.
    return gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(image.rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8,
                                    image.width, image.height, image.width * 4, nullptr, nullptr);
}

}  // namespace

GtkPlatform::GtkPlatform()
    : process_([this] {
          if (instance_) instance_->release();
      }) {}

GtkPlatform::~GtkPlatform() {
    // The listener's worker posts to this object; it stops before anything else goes.
    instance_.reset();
}

std::expected<InstanceRole, std::string> GtkPlatform::register_single_instance(const LaunchArguments& launch) {
    auto folder = instance_folder(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"), getuid());
    if (!folder) return std::unexpected("no private folder for the single-instance socket: " + folder.error());
    const InstanceMessage message{launch.working_directory, launch.arguments, launch.activation_token};
    auto claim = claim_single_instance(*folder, message);
    if (!claim) return std::unexpected("single instance: " + claim.error());
    if (!*claim) return InstanceRole::HandedOver;
    instance_ = std::move(*claim);
    // The first launch's own link is only recorded; nobody can be listening yet.
    if (const auto links = extract_deep_links(launch.arguments); !links.empty()) current_deep_link_ = links.back();
    instance_->start([this](InstanceMessage message) {
        // Runs on the listener's worker; the window and the page belong to the main thread.
        auto* moved = new std::pair<GtkPlatform*, InstanceMessage>(this, std::move(message));
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            +[](gpointer data) -> gboolean {
                auto* job = static_cast<std::pair<GtkPlatform*, InstanceMessage>*>(data);
                job->first->on_second_launch(job->second);
                return G_SOURCE_REMOVE;
            },
            moved, +[](gpointer data) { delete static_cast<std::pair<GtkPlatform*, InstanceMessage>*>(data); });
    });
    return InstanceRole::First;
}

std::expected<void, std::string> GtkPlatform::build(const HostContext& context) {
    // A bad updater configuration stops the host first, display or not.
    auto updates = UpdateService::create(
        [this](const nlohmann::json& event) {
            if (channel_) channel_->emit(kUpdateProgressEvent, event);
        },
        [this](const std::filesystem::path& program) {
            process_.restart_into(program.string(), program.parent_path().string());
        });
    if (!updates) return std::unexpected(updates.error());
    updates_ = std::move(*updates);
    updates_->remove_stale_installs();
    // Some GPU and Wayland set-ups show a blank web view with the DMA-BUF renderer; the user's
    // own choice, when set, wins.
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    // The identifier names the window's class and application id, which is how desktops match
    // the window to the installed desktop entry.
    const std::string identifier(AppIdentity::identifier);
    g_set_prgname(identifier.c_str());
    gdk_set_program_class(identifier.c_str());
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        return std::unexpected(std::string("cannot open display ") + (display ? display : "(DISPLAY is not set)"));
    }
    g_set_application_name(std::string(AppIdentity::name).c_str());
    notifications_ = std::make_unique<Notifications>(
        context.window_icon, [this](const std::optional<std::string>& tag, const std::string& activation_token) {
            on_notification_clicked(tag, activation_token);
        });
    web_context_.reset(webkit_web_context_new());
    // Start-up memory is the same under all three models (243 MiB distinct, within a run's noise),
    // so the choice is about long sessions. The browser model keeps up to 32-64 MB of decoded
    // images and a back-forward page cache that a single-page client never uses; the viewer
    // model drops the disk cache, so every avatar and upload would be fetched again after each
    // start. The document-browser model caps the memory caches lower and keeps the disk cache.
    webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    register_asset_scheme(web_context_.get(), context.assets);
    return {};
}

std::expected<void, std::string> GtkPlatform::create_main_window(const HostContext& context) {
    GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
    channel_ = std::make_unique<CommandChannel>(content.get(), [this](const HostCommand& command, ReplyPtr reply) {
        if (!services_) return reply->reject("the desktop host is not ready");
        dispatch_command(command, *services_, reply);
    });
    const bool automated = automation_requested();
    auto* view =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(), "user-content-manager",
                                     content.get(), "is-controlled-by-automation", automated, nullptr));
    if (!view) return std::unexpected(std::string("cannot create the web view"));
    if (automated) allow_automation(web_context_.get(), view);
    install_paint_probe_if_requested(view);
    install_navigation_policy(view);
    channel_->attach(view);

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, std::string(WindowConfig::title).c_str());
    gtk_window_set_role(window, std::string(WindowConfig::label).c_str());
    gtk_window_set_decorated(window, WindowConfig::decorated);
    gtk_window_set_resizable(window, WindowConfig::resizable);
    gtk_window_set_default_size(window, WindowConfig::width, WindowConfig::height);
    GdkGeometry hints{};
    hints.min_width = WindowConfig::min_width;
    hints.min_height = WindowConfig::min_height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (WindowConfig::centred) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    GObjectPtr<GdkPixbuf> icon(pixbuf_from(context.window_icon));
    gtk_window_set_icon(window, icon.get());

    gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(view));
    install_resize_edges(GTK_WIDGET(view));
    window_ = std::make_unique<WindowControl>(window, GTK_WIDGET(view), [this](int width, int height) {
        if (channel_) channel_->emit(kResizedEvent, {{"width", width}, {"height", height}});
    });
    services_ =
        std::make_unique<GtkHostServices>(*window_, *notifications_, process_, *updates_, current_deep_link_, tray_);
    // Closing the only window ends the process; no handler asks first.
    g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);

    webkit_web_view_load_uri(view, std::string(AssetOrigin::start_url).c_str());
    gtk_widget_show_all(widget);
    gtk_window_present(window);
    gtk_widget_grab_focus(GTK_WIDGET(view));
    return {};
}

std::expected<void, std::string> GtkPlatform::run_startup_hook(const HostContext& context) {
    if (!window_ || !window_->alive()) return std::unexpected(std::string("main window not found"));
    shortcuts_ = ShortcutActions{
        [this] { process_.exit(0); },
        [this] { window_->close(); },
        [this] { window_->minimize(); },
        [this] { window_->hide(); },
    };
    install_shortcuts(window_->window(), shortcuts_);
    tray_ = std::make_unique<Tray>(load_tray_pixmap(context.window_icon),
                                   [this](TrayAction action) { on_tray_action(action); });
    return tray_->start();
}

void GtkPlatform::on_tray_action(TrayAction action) {
    switch (action) {
        case TrayAction::BringForward:
            if (window_) window_->bring_forward();
            break;
        case TrayAction::Quit: process_.exit(0); break;
        case TrayAction::None: break;
    }
}

void GtkPlatform::on_notification_clicked(const std::optional<std::string>& tag, const std::string& activation_token) {
    if (window_) window_->bring_forward(activation_token);
    if (tag && channel_) channel_->emit(kNotificationClickedEvent, {{"tag", *tag}});
}

void GtkPlatform::on_second_launch(const InstanceMessage& message) {
    if (window_) window_->bring_forward(message.activation_token);
    const auto links = extract_deep_links(message.arguments);
    if (links.empty()) return;
    current_deep_link_ = links.back();
    if (channel_) channel_->emit(kDeepLinkEvent, links);
}

int GtkPlatform::run(const LoopReadyHandler& on_ready) {
    struct Ready {
        const LoopReadyHandler* handler;
        ProcessControl* process;
    } ready{&on_ready, &process_};
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer data) -> gboolean {
            auto* r = static_cast<Ready*>(data);
            if (!(*r->handler)()) {
                r->process->set_exit_status(kFatalExitStatus);
                gtk_main_quit();
            }
            return G_SOURCE_REMOVE;
        },
        &ready, nullptr);
    gtk_main();
    return process_.exit_status();
}

}  // namespace cloverhub::gtk
