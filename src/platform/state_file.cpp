#include "platform/state_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/file_store.h"
#include "platform/output_file.h"

namespace lk {

namespace fs = std::filesystem;

namespace {

// A temporary file `<name>.tmp-<pid>` whose writer is no longer running.
bool leftBehind(const std::string& name, const std::string& base) {
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) return false;
    const char* first = name.data() + base.size();
    const char* last = name.data() + name.size();
    long long pid = 0;
    auto [end, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || end != last || pid <= 0 || pid > 0x7fffffff) return false;
    if (pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

FileStateFile::FileStateFile(std::string path, std::function<void()> afterChange)
    : path_(std::move(path)), afterChange_(std::move(afterChange)) {
    if (path_.empty()) return;
    const fs::path p(path_);
    const std::string base = p.filename().string() + ".tmp-";
    const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (leftBehind(it->path().filename().string(), base) && it->is_regular_file(typeEc))
            fs::remove(it->path(), typeEc);
    }
}

std::optional<std::string> FileStateFile::read() {
    if (path_.empty()) return std::nullopt;
    // Non-blocking, so a pipe or a device at the path cannot stall the door; only a regular
    // file is read, and never through a symbolic link, which the game does not write either.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) setAside();
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Not ours to move or replace: a folder or a device stays as it is and nothing is read.
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[8192];
    bool ok = st.st_size <= static_cast<off_t>(kMaxBytes);
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
        ok = out.size() <= kMaxBytes;
    }
    ::close(fd);
    if (!ok) {
        setAside();
        return std::nullopt;
    }
    return out;
}

std::string FileStateFile::besideStore(const std::string& storePath) {
    return besideStoreFile(storePath, ".level.json");
}

bool FileStateFile::write(const std::string& text) {
    if (path_.empty()) return false;
    struct stat st;
    // Something that is not a file stands where the state goes: it is left alone.
    if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const std::string error = replaceFileAtomically(path_, text);
    if (!error.empty() && error != lastFailure_) std::fprintf(stderr, "latchkey: level not kept: %s\n", error.c_str());
    lastFailure_ = error;
    if (afterChange_) afterChange_();
    return error.empty();
}

void FileStateFile::remove() {
    if (path_.empty()) return;
    struct stat st;
    if (::lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    ::unlink(path_.c_str());
    if (afterChange_) afterChange_();
}

void FileStateFile::setAside() {
    struct stat st;
    if (::lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    for (int n = 1; n < 100000; ++n) {
        const std::string target = path_ + ".corrupt-" + std::to_string(n);
        // link() refuses an existing name, so nothing set aside before is replaced.
        if (::link(path_.c_str(), target.c_str()) == 0) {
            // Both names stand until the old one goes; if it cannot, the copy is taken back so
            // the next run does not set the same text aside again.
            if (::unlink(path_.c_str()) == 0)
                keptAside_ = target;
            else
                ::unlink(target.c_str());
            break;
        }
        if (errno == EEXIST) continue;
        // No hard links on this file system: check the name, then rename.
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (::rename(path_.c_str(), target.c_str()) == 0) keptAside_ = target;
        break;
    }
    std::fprintf(stderr, "latchkey: the kept level in %s could not be used; it was set aside%s%s\n", path_.c_str(),
                 keptAside_.empty() ? "" : " as ", keptAside_.c_str());
    if (afterChange_) afterChange_();
}

}  // namespace lk
