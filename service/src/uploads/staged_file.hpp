#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace cloverhub::uploads {

/// A file written and synced under a temporary name, which nobody can fetch yet. place() gives it
/// its real name; until then, dropping the object removes the file, so a request that fails half
/// way leaves nothing behind.
class staged_file {
public:
    /// Takes charge of the temporary file, which is to become folder/name.
    staged_file(std::filesystem::path folder, std::filesystem::path temporary, std::string name);
    ~staged_file();

    staged_file(staged_file&& other) noexcept;
    staged_file& operator=(staged_file&&) = delete;
    staged_file(const staged_file&) = delete;
    staged_file& operator=(const staged_file&) = delete;

    /// Returns the name the file gets, GUID.extension.
    [[nodiscard]] const std::string& name() const { return name_; }

    /// Renames the file to its real name and makes the rename durable.
    [[nodiscard]] std::expected<void, std::string> place();

    /// Removes the file again after place(), when the work it belonged to could not be kept.
    void withdraw();

private:
    enum class state { staged, placed, gone };

    std::filesystem::path folder_;
    std::filesystem::path temporary_;
    std::string name_;
    state state_ = state::staged;
};

}  // namespace cloverhub::uploads
