#pragma once

#include <exception>
#include <string>

namespace cloverhub {

/// A refusal with a status code and a message for the user, thrown by a route handler.
///
/// The request handler turns it into the usual {"success":false,"message":...}
/// body, so handlers can stop at the first problem without threading results
/// through every helper.
class api_error : public std::exception {
public:
    /// Creates the refusal.
    api_error(unsigned status, std::string message) : status_(status), message_(std::move(message)) {}

    /// Returns the HTTP status code.
    [[nodiscard]] unsigned status() const { return status_; }
    /// Returns the text shown to the user.
    [[nodiscard]] const std::string& message() const { return message_; }
    /// Returns the text shown to the user.
    [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

private:
    unsigned status_;
    std::string message_;
};

}  // namespace cloverhub
