/*
 * Builds one access-log line such as "GET /api/rooms 200 3.25ms": the target is cut at its first
 * '?', an empty method or path becomes "-", and elapsed time is printed in milliseconds to two
 * decimals.
 */
#include "access_log.hpp"

#include <cstdio>

namespace cloverhub {

std::string access_log_line(std::string_view method, std::string_view target, unsigned status,
                            std::chrono::nanoseconds elapsed)
{
    const auto path = target.substr(0, target.find('?'));
    const double milliseconds = std::chrono::duration<double, std::milli>(elapsed).count();
    char elapsed_text[32];
    std::snprintf(elapsed_text, sizeof elapsed_text, "%.2fms", milliseconds);

    std::string line;
    line.append(method.empty() ? "-" : method);
    line += ' ';
    line.append(path.empty() ? "-" : path);
    line += ' ';
    line += std::to_string(status);
    line += ' ';
    line += elapsed_text;
    return line;
}

}  // namespace cloverhub
