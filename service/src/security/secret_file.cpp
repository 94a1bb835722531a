#include "security/secret_file.hpp"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cloverhub::security {

namespace {

std::string system_error(const std::filesystem::path& file, std::string_view action)
{
    return "cannot " + std::string{action} + " " + file.string() + ": " + std::strerror(errno);
}

// Closes the descriptor however the function below returns.
class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    ~file_descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

std::expected<signing_key, std::string> read_key(const std::filesystem::path& file)
{
    const file_descriptor fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.get() < 0) {
        return std::unexpected{system_error(file, "read")};
    }
    // Whoever can read the key can sign tokens for any account, and whoever can write it can
    // replace it; like a private SSH key, it is refused rather than used.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return std::unexpected{system_error(file, "inspect")};
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        return std::unexpected{file.string() + " is open to other users (mode " + mode + "): run 'chmod 600 " +
                               file.string() + "', or remove it to have a new key made (which signs everyone out)"};
    }
    signing_key key{};
    // One extra byte tells a longer file from a correct one.
    unsigned char buffer[signing_key_bytes + 1];
    const auto count = ::read(fd.get(), buffer, sizeof buffer);
    if (count != static_cast<ssize_t>(signing_key_bytes)) {
        return std::unexpected{file.string() + " does not hold a " + std::to_string(signing_key_bytes) +
                               "-byte key; remove it to have a new one made"};
    }
    std::memcpy(key.data(), buffer, key.size());
    sodium_memzero(buffer, sizeof buffer);
    return key;
}

}  // namespace

std::expected<signing_key, std::string> load_or_create_signing_key(const std::filesystem::path& file)
{
    const file_descriptor fd{::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (fd.get() < 0) {
        if (errno == EEXIST) {
            return read_key(file);
        }
        return std::unexpected{system_error(file, "create")};
    }
    signing_key key{};
    randombytes_buf(key.data(), key.size());
    if (::write(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size()) || ::fsync(fd.get()) != 0) {
        const auto message = system_error(file, "write");
        // A half-written key would be read back as broken on the next start.
        ::unlink(file.c_str());
        return std::unexpected{message};
    }
    return key;
}

}  // namespace cloverhub::security
