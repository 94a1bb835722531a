#include <iostream>

#include "core/startup.hpp"
#include "platform/gtk/gtk_platform.hpp"

int main() {
    cloverhub::gtk::GtkPlatform platform;
    return cloverhub::run_host(platform, cloverhub::make_embedded_context, std::cerr);
}
