/*
 * Starts the service: parses the command line, raises the open-file limit, opens the service
 * context, builds the router with domain and hub routes, starts the server, prints the bound
 * address and runs until the server stops. Usage errors exit with 2, startup failures and uncaught
 * exceptions with 1, help and a normal end with 0.
 */
#include "domains.hpp"
#include "hub/hub_gateway.hpp"
#include "open_file_limit.hpp"
#include "server.hpp"
#include "service_context.hpp"
#include "service_options.hpp"
#include "service_routes.hpp"

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

// Exit statuses are part of the command-line contract that scripts rely on.
constexpr int exit_startup_failure = 1;
constexpr int exit_usage_error = 2;

}  // namespace

int main(int argc, char** argv)
{
    // argv[0] is the program name, so arguments start at argv + 1; with argc of 1 the range is
    // empty.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto command_line = cloverhub::parse_command_line(arguments);
    if (!command_line) {
        std::cerr << "cloverhub-service: " << command_line.error() << '\n'
                  << "Run 'cloverhub-service --help' for the options.\n";
        return exit_usage_error;
    }
    if (command_line->show_help) {
        std::cout << cloverhub::usage_text();
        return 0;
    }

    if (const auto limit = cloverhub::raise_open_file_limit(); !limit) {
        // The service still works, only with fewer connections at once.
        std::cerr << "cloverhub-service: " << limit.error() << '\n';
    }
    try {
        const auto context = cloverhub::service_context::open(command_line->options);
        if (!context) {
            std::cerr << "cloverhub-service: " << context.error() << '\n';
            return exit_startup_failure;
        }
        auto routes = cloverhub::make_service_router();
        cloverhub::register_domain_routes(routes, *context);
        // One hub gateway object serves three roles: it adds its own routes, receives the
        // context's events and handles WebSocket upgrades for the server.
        const auto hub = std::make_shared<cloverhub::hub::hub_gateway>(**context);
        hub->add_routes(routes);
        (*context)->attach_events(hub);
        cloverhub::server service{command_line->options, std::move(routes), std::cerr};
        service.set_websocket_upgrade(hub);
        // start binds the listening socket; the endpoint it returns carries the real port, which
        // becomes the public URL before the scheduler is attached.
        const auto endpoint = service.start();
        if (!endpoint) {
            std::cerr << "cloverhub-service: " << endpoint.error() << '\n';
            return exit_startup_failure;
        }
        (*context)->set_public_url(cloverhub::base_url(*endpoint));
        (*context)->attach_scheduler(service.scheduler());
        // Scripts and tests wait for this line to learn the port, so it is
        // flushed at once.
        std::cout << "listening on " << cloverhub::base_url(*endpoint) << std::endl;
        // Blocks until the server stops; an exception thrown from startup or while running ends
        // the process with status 1 below.
        service.run();
    } catch (const std::exception& error) {
        std::cerr << "cloverhub-service: " << error.what() << '\n';
        return exit_startup_failure;
    }
    return 0;
}
