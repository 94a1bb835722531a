/*
 * Keeps uploaded files in one folder. stage writes bytes under a prefixed temporary name and
 * returns a staged_file that later renames it to GUID.extension. read serves only names of that
 * form, and content_type_of maps an extension to its served type. One image table drives sniffing,
 * content types and image checks.
 */
#include "uploads/upload_store.hpp"

#include "security/random.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace cloverhub::uploads {

namespace {

// Files being written are named with this prefix and a GUID; read() never serves such a name.
constexpr std::string_view temporary_prefix = ".incoming-";

// sniff_image returns entries by index, so reordering this table changes which type a signature
// yields.
constexpr std::array<image_type, 4> image_types{
    image_type{"jpg", "image/jpeg"},
    image_type{"png", "image/png"},
    image_type{"gif", "image/gif"},
    image_type{"webp", "image/webp"},
};

// Closes the descriptor however the caller returns.
class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    ~file_descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

// Loops because write may accept fewer bytes than asked. An interrupted call is retried, and any
// other error fails the whole write.
bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<image_type> sniff_image(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xD8\xFF")) return image_types[0];
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return image_types[1];
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return image_types[2];
    // The length check makes sure bytes 8 to 11 exist before they are compared.
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
        return image_types[3];
    }
    return std::nullopt;
}

upload_store::upload_store(std::filesystem::path folder) : folder_(std::move(folder))
{
}

std::expected<staged_file, std::string> upload_store::stage(std::string_view bytes, std::string_view extension)
{
    std::error_code error;
    // Runs on every stage call, and create_directories succeeds quietly when the folder already
    // exists.
    std::filesystem::create_directories(folder_, error);
    if (error) {
        return std::unexpected{"cannot create " + folder_.string() + ": " + error.message()};
    }
    const auto id = security::new_guid();
    const auto temporary = folder_ / (std::string{temporary_prefix} + id);
    // O_EXCL makes open fail rather than reuse an existing file if two temporary names ever
    // collide.
    const file_descriptor fd{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (fd.get() < 0 || !write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        // errno is copied first because unlink may overwrite it.
        const std::string message = std::strerror(errno);
        ::unlink(temporary.c_str());
        return std::unexpected{"cannot write upload: " + message};
    }
    return staged_file{folder_, temporary, id + "." + std::string{extension}};
}

std::size_t upload_store::remove_stale_temporaries()
{
    std::size_t removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entry{folder_, error};
    // An error opening or advancing the iterator ends the loop, so a missing folder returns 0.
    for (; !error && entry != std::filesystem::directory_iterator{}; entry.increment(error)) {
        std::error_code ignored;
        if (entry->path().filename().string().starts_with(temporary_prefix) &&
            std::filesystem::remove(entry->path(), ignored)) {
            ++removed;
        }
    }
    return removed;
}

std::optional<std::string> upload_store::read(std::string_view name) const
{
    // Only names of the form GUID.extension are ever served, which also keeps
    // any path separator or ".." out.
    const auto dot = name.find('.');
    // The part before the first dot must be a GUID and the last extension must be known. For
    // example, GUID.png passes, while GUID.txt or a bare GUID does not.
    if (dot == std::string_view::npos || !security::is_guid(name.substr(0, dot)) || content_type_of(name).empty()) {
        return std::nullopt;
    }
    std::ifstream file{folder_ / std::string{name}, std::ios::binary};
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return std::move(contents).str();
}

bool upload_store::is_image_name(std::string_view name)
{
    const auto type = content_type_of(name);
    // bin files map to application/octet-stream and unknown names to empty, so neither counts as
    // an image.
    return type.starts_with("image/");
}

std::string_view upload_store::content_type_of(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    const auto extension = name.substr(dot + 1);
    if (extension == binary_extension) {
        return "application/octet-stream";
    }
    for (const auto& type : image_types) {
        if (type.extension == extension) {
            return type.content_type;
        }
    }
    return {};
}

}  // namespace cloverhub::uploads
