#pragma once

#include <stdexcept>
#include <string>

namespace cloverhub::store {

/// A failure of the database itself (I/O, corruption, a broken statement), as opposed to an expected outcome such as "not found".
///
/// These are not recoverable by the caller; the request handler turns them into a 500 without details.
class database_error : public std::runtime_error {
public:
    /// Creates the error with a description for the operator's log.
    explicit database_error(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace cloverhub::store
