#pragma once

#include "uploads/staged_file.hpp"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cloverhub::uploads {

/// A recognised image format.
struct image_type {
    /// File name extension, without the dot.
    std::string_view extension;
    /// Content type served with the file.
    std::string_view content_type;
};

/// Recognises JPEG, PNG, GIF and WebP by their first bytes; the declared type is not trusted.
[[nodiscard]] std::optional<image_type> sniff_image(std::string_view bytes);

/// Uploaded files in one folder, named by a new GUID so that names are never guessed or reused.
class upload_store {
public:
    /// Keeps files in the folder, which is created when the first file is saved.
    explicit upload_store(std::filesystem::path folder);

    /// Writes the bytes durably under a temporary name, for a new file name with the extension.
    [[nodiscard]] std::expected<staged_file, std::string> stage(std::string_view bytes, std::string_view extension);

    /// Removes temporary files that a process ended half way through an upload left behind;
    /// returns how many there were. Call at start-up, before any upload is staged.
    std::size_t remove_stale_temporaries();

    /// Reads a stored file; nothing when the name is not one this store makes or the file is gone.
    [[nodiscard]] std::optional<std::string> read(std::string_view name) const;

    /// Returns true when the stored name is one of an image.
    [[nodiscard]] static bool is_image_name(std::string_view name);

    /// Extension under which files of any other type are stored.
    static constexpr std::string_view binary_extension = "bin";

    /// Returns the content type for a stored file name.
    [[nodiscard]] static std::string_view content_type_of(std::string_view name);

private:
    std::filesystem::path folder_;
};

}  // namespace cloverhub::uploads
