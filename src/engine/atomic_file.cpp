// Temporary file, fsync, rename, fsync of the folder.
#include "engine/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine {

namespace {
// Reads errno, so callers that clean up first must put the failing call's value back.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    // The temporary file shares the target's folder because rename cannot cross file systems; a
    // bare file name means the current folder.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of + here at -O3.
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-XXXXXX";
    std::string tmpl = (folder / name).string();
    // mkstemp replaces the X's inside tmpl itself, so from here on tmpl names the file that was
    // really created.
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Fail(error, "cannot create a temporary file in " + folder.string());
    const char* p = bytes.data();
    size_t left = bytes.size();
    // write may take only part of the bytes, so the loop advances by what it took; a call
    // interrupted by a signal is simply repeated.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // close and unlink can overwrite errno, which Fail still needs for its message.
            int saved = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            errno = saved;
            return Fail(error, "cannot write " + tmpl);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a crash could leave the final
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        errno = saved;
        return Fail(error, "cannot flush " + tmpl);
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    // rename swaps the name in one step, so a reader opening path finds either the old file or the
    // new one.
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmpl.c_str());
        errno = saved;
        return Fail(error, "cannot rename over " + path.string());
    }
    // Flushing the folder makes the rename itself last through a crash. The new content is already
    // in place, so the result stays true even if the folder cannot be opened.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::filesystem::path MoveAside(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path target = path;
    target += std::string(".unreadable-") + stamp;
    std::error_code ec;
    // Two moves within one second would get the same stamp, so later names end in "-2", "-3" and
    // so on.
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n) {
        target = path;
        target += std::string(".unreadable-") + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(path, target, ec);
    return ec ? std::filesystem::path() : target;
}

}  // namespace engine
