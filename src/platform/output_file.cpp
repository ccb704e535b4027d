#include "platform/output_file.h"

#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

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

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string replaceFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    // The folders are the player's alone, as the store's are; a file replaced keeps its mode.
    std::string unmade;
    if (!makePrivateFolders(folder, unmade)) return unmade;
    struct stat old;
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    auto fail = [&](const char* what) { return "cannot write " + path + ": " + what + ": " + std::strerror(errno); };
    // The process id in the name keeps two copies of the game from writing one temporary file.
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return fail("cannot create the temporary file");
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        std::string failed = fail("cannot keep the file's permissions");
        ::close(fd);
        ::unlink(tmp.c_str());
        return failed;
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        std::string why = fail("cannot write the temporary file");
        ::close(fd);
        ::unlink(tmp.c_str());
        return why;
    }
    if (::close(fd) != 0) {
        std::string why = fail("cannot close the temporary file");
        ::unlink(tmp.c_str());
        return why;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = fail("cannot replace it");
        ::unlink(tmp.c_str());
        return why;
    }
    // The rename is the commit; syncing the folder makes it last through a power cut (some file
    // systems cannot sync a folder: the new file is in place either way).
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return "";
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
