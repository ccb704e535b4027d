#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lk {

int openOutputFile(const std::string& path, std::string& error) {
    auto fail = [&](const char* why) {
        error = "cannot write " + path + ": " + why;
        return -1;
    };
    // Without O_TRUNC and without blocking: a pipe with no reader fails at once (ENXIO) instead
    // of waiting for one, and nothing is emptied before it is known to be a regular file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno == ENXIO ? "not a regular file" : std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        ::close(fd);
        return fail(std::strerror(e));
    }
    return fd;
}

std::string writeOutputFile(const std::string& path, std::string_view bytes) {
    std::string error;
    int fd = openOutputFile(path, error);
    if (fd < 0) return error;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return error;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0) return "cannot write " + path + ": " + std::strerror(errno);
    return "";
}

}  // namespace lk
