#include "calc/texts/whole_file.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tamsel {

namespace fs = std::filesystem;

namespace {

std::string reasonOf(int error) { return std::error_code(error, std::generic_category()).message(); }

#ifdef _WIN32
int openNew(const fs::path& p)
{
    return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int writeSome(int fd, const char* data, std::size_t n)
{
    return ::_write(fd, data, static_cast<unsigned>(n > 1u << 30 ? 1u << 30 : n));
}
int flushToDisk(int fd) { return ::_commit(fd); }
int closeFile(int fd) { return ::_close(fd); }
#else
int openNew(const fs::path& p)
{
    // O_EXCL with O_CREAT never follows a link at the name: a new file or
    // nothing. 0666 leaves the rest to the user's umask, as for any new file.
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
}
ssize_t writeSome(int fd, const char* data, std::size_t n) { return ::write(fd, data, n); }
int flushToDisk(int fd) { return ::fsync(fd); }
int closeFile(int fd) { return ::close(fd); }
#endif

// Whether the existing file may be written: the user's own write permission
// (an administrator too is refused a file marked read-only).
bool writable(const fs::path& p, fs::perms perms)
{
    if ((perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none)
        return false;
#ifdef _WIN32
    (void)p;
    return true;
#else
    return ::access(p.c_str(), W_OK) == 0;
#endif
}

} // namespace

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes)
{
    std::error_code ec;
    fs::path target = fs::u8path(path);
    // A link is kept: its target is what gets replaced.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            return reasonOf(ec.value());
        target = resolved;
    }
    const fs::file_status old = fs::status(target, ec);
    const bool replacing = fs::exists(old);
    if (replacing) {
        if (fs::is_directory(old))
            return std::string("it is a folder");
        if (!fs::is_regular_file(old))
            return std::string("it is not an ordinary file");
        if (!writable(target, old.permissions()))
            return std::string("the file is read-only");
    }

    // A name of its own beside the target, so that the rename stays on one
    // file system and never meets another save's file.
    std::mt19937_64 random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           std::random_device{}());
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        std::string suffix = ".";
        for (int i = 0; i < 8; ++i)
            suffix += digits[random() % 36];
        temp = target;
        temp += fs::u8path(suffix + ".saving");
        fd = openNew(temp);
        if (fd < 0 && errno != EEXIST)
            return reasonOf(errno);
    }
    if (fd < 0)
        return reasonOf(EEXIST);

    auto abandon = [&](int error) {
        closeFile(fd);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return reasonOf(error);
    };
    // A short write with no error (a full disk) is tried again until the
    // system refuses with a reason.
    for (std::size_t done = 0; done < bytes.size();) {
        const auto n = writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        if (n == 0)
            return abandon(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (flushToDisk(fd) != 0)
        return abandon(errno);
    if (closeFile(fd) != 0) {
        const int error = errno;
        fs::remove(temp, ec);
        return reasonOf(error);
    }
    if (replacing) {
        fs::permissions(temp, old.permissions(), fs::perm_options::replace, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return ec.message();
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return ec.message();
    }
    return std::nullopt;
}

} // namespace tamsel
