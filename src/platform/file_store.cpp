#include "platform/file_store.h"

#include "platform/data_folder.h"
#include "runtime/number_text.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace lk {

namespace fs = std::filesystem;

namespace {

enum class ReadResult { Ok, Missing, Unreadable, TooLarge, NotAFile, NameTooLong };

ReadResult readWhole(const std::string& path, std::string& out) {
    // Non-blocking, so a pipe or a device at the path cannot stall the start; only a regular
    // file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        if (errno == ENAMETOOLONG) return ReadResult::NameTooLong;
        return errno == EISDIR ? ReadResult::NotAFile : ReadResult::Unreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotAFile;
    }
    // Checked before reading and again while reading, since a file can grow under us.
    if (st.st_size > static_cast<off_t>(FileStore::kMaxFileBytes)) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Unreadable;
        }
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > FileStore::kMaxFileBytes) {
            ::close(fd);
            out.clear();
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// The store's folder, open: the files beside the store are reached through it by their own
// names, so a long path to the folder never makes a name beside the store too long. -1 if the
// folder cannot be opened.
int openFolder(const std::string& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

std::size_t longestName(int dirFd) {
    long n = ::fpathconf(dirFd, _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : 255;
}

// The short stand-in for a store's name in the names beside it: still the store's own (a hash
// of its name), so that two stores in one folder never share one.
std::string shortStem(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return ".lk-" + std::string(hex);
}

// A name beside the store `file`: `<name><suffix>` where that fits the folder's limit for a name
// and the system's for a whole path, else the short stand-in with the suffix.
std::string besideName(const std::string& file, const std::string& suffix, int dirFd) {
    const std::string name = fs::path(file).filename().string();
    const bool fits = name.size() + suffix.size() <= longestName(dirFd) && file.size() + suffix.size() < PATH_MAX;
    return fits ? name + suffix : shortStem(name) + suffix;
}

std::string besidePath(const std::string& file, const std::string& name) {
    return (fs::path(file).parent_path() / name).string();
}

// A strict JSON reader for the store's one object. Our own rather than a library's because a
// number too large for a double (1e400) must only drop its key, not the whole file.
class StoreReader {
public:
    explicit StoreReader(std::string_view text) : s_(text) {}

    // False unless the whole text is one JSON object; keeps the keys whose values are finite numbers.
    bool read(std::map<std::string, double>& out) {
        skipSpace();
        if (!peek('{')) return false;
        if (!object(0, &out)) return false;
        skipSpace();
        return i_ == s_.size();
    }

private:
    static constexpr int kMaxDepth = 64;  // deeper is not a store, and must not exhaust the stack

    bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool eat(char c) {
        if (!peek(c)) return false;
        ++i_;
        return true;
    }
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool literal(std::string_view word) {
        if (s_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }

    // Top level: `out` takes the numbers; nested objects only need to be well formed.
    bool object(int depth, std::map<std::string, double>* out) {
        if (!eat('{') || depth > kMaxDepth) return false;
        skipSpace();
        if (eat('}')) return true;
        for (;;) {
            skipSpace();
            std::string key;
            if (!string(&key)) return false;
            skipSpace();
            if (!eat(':')) return false;
            std::optional<double> number;
            if (!value(depth + 1, &number)) return false;
            if (out) {
                if (number) (*out)[key] = *number;
                else out->erase(key);  // a later duplicate of a key wins, as elsewhere
            }
            skipSpace();
            if (eat('}')) return true;
            if (!eat(',')) return false;
        }
    }

    bool array(int depth) {
        if (!eat('[') || depth > kMaxDepth) return false;
        skipSpace();
        if (eat(']')) return true;
        for (;;) {
            std::optional<double> ignored;
            if (!value(depth + 1, &ignored)) return false;
            skipSpace();
            if (eat(']')) return true;
            if (!eat(',')) return false;
        }
    }

    // `number` is set only for a number that a double holds.
    bool value(int depth, std::optional<double>* number) {
        skipSpace();
        if (i_ >= s_.size()) return false;
        switch (s_[i_]) {
            case '{': return object(depth, nullptr);
            case '[': return array(depth);
            case '"': return string(nullptr);
            case 't': return literal("true");
            case 'f': return literal("false");
            case 'n': return literal("null");
            default: return this->number(number);
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool number(std::optional<double>* out) {
        const std::size_t start = i_;
        eat('-');
        if (eat('0')) {
        } else if (i_ < s_.size() && s_[i_] >= '1' && s_[i_] <= '9') {
            while (i_ < s_.size() && digit(s_[i_])) ++i_;
        } else {
            return false;
        }
        if (eat('.')) {
            if (i_ >= s_.size() || !digit(s_[i_])) return false;
            while (i_ < s_.size() && digit(s_[i_])) ++i_;
        }
        if (eat('e') || eat('E')) {
            if (!eat('+')) eat('-');
            if (i_ >= s_.size() || !digit(s_[i_])) return false;
            while (i_ < s_.size() && digit(s_[i_])) ++i_;
        }
        double v = 0;
        if (readNumber(std::string_view(s_.data() + start, i_ - start), v) && std::isfinite(v)) *out = v;
        return true;
    }

    static void appendUtf8(std::string& s, std::uint32_t cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xc0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            s += char(0xe0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3f));
            s += char(0x80 | (cp & 0x3f));
        } else {
            s += char(0xf0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3f));
            s += char(0x80 | ((cp >> 6) & 0x3f));
            s += char(0x80 | (cp & 0x3f));
        }
    }

    bool hex4(std::uint32_t& cp) {
        if (s_.size() - i_ < 4) return false;
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s_[i_++];
            int d = digit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            cp = cp * 16 + std::uint32_t(d);
        }
        return true;
    }

    bool string(std::string* out) {
        if (!eat('"')) return false;
        std::string text;
        for (;;) {
            if (i_ >= s_.size()) return false;
            char c = s_[i_++];
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            switch (s_[i_++]) {
                case '"': text += '"'; break;
                case '\\': text += '\\'; break;
                case '/': text += '/'; break;
                case 'b': text += '\b'; break;
                case 'f': text += '\f'; break;
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 't': text += '\t'; break;
                case 'u': {
                    std::uint32_t cp;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xd800 && cp < 0xdc00 && s_.substr(i_, 2) == "\\u") {
                        std::size_t back = i_;
                        i_ += 2;
                        std::uint32_t low;
                        if (!hex4(low)) return false;
                        if (low >= 0xdc00 && low < 0xe000) cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
                        else i_ = back;
                    }
                    if (cp >= 0xd800 && cp < 0xe000) cp = 0xfffd;  // a lone half of a pair
                    appendUtf8(text, cp);
                    break;
                }
                default: return false;
            }
        }
        if (out) *out = std::move(text);
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Whole numbers are written as integers so the file reads as the player's scores do; anything
// else in the shortest form that reads back to the same double.
void appendNumber(std::string& out, double v) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (v == std::floor(v) && std::abs(v) <= kExact) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(v));
        out.append(buf, r.ptr);
    } else {
        out += shortestNumber(v);
    }
}

std::string serialise(const std::map<std::string, double>& values) {
    std::string out = "{";
    const char* sep = "\n";
    for (const auto& [key, value] : values) {
        out += sep;
        out += "  ";
        appendQuoted(out, key);
        out += ": ";
        appendNumber(out, value);
        sep = ",\n";
    }
    out += values.empty() ? "}\n" : "\n}\n";
    return out;
}

// The file a store path stands for: a symbolic link is followed (to where it points, even if
// nothing is there yet), so the store is written through it rather than over it.
std::string followLinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p;
        p = target.is_absolute() ? target.string() : (fs::path(p).parent_path() / target).string();
    }
    return p;  // a loop of links: opening it fails, as it should
}

}  // namespace

std::string besideStoreFile(const std::string& storePath, const std::string& suffix) {
    if (storePath.empty()) return "";
    const std::string file = followLinks(storePath);
    const int dfd = openFolder(folderOf(file));
    const std::string name = besideName(file, suffix, dfd);
    if (dfd >= 0) ::close(dfd);
    return besidePath(file, name);
}

namespace {

// A leftover temporary file is another writer's while that writer lives: its process is
// running (the name carries its id) or it holds the lock it takes on the file while writing.
bool writerGone(int dirFd, const std::string& file, const std::string& pidDigits) {
    long long pid = 0;
    auto [end, ec] = std::from_chars(pidDigits.data(), pidDigits.data() + pidDigits.size(), pid);
    if (ec == std::errc() && end == pidDigits.data() + pidDigits.size() && pid > 0 && pid <= 0x7fffffff) {
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return false;
    }
    int fd = ::openat(dirFd, file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    bool gone = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still the file we locked, not one made since under the same name.
        struct stat held, named;
        gone = ::fstat(fd, &held) == 0 && ::fstatat(dirFd, file.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISREG(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }
    ::close(fd);
    return gone;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

std::string serialiseStore(const std::map<std::string, double>& values) { return serialise(values); }

bool parseStore(std::string_view text, std::map<std::string, double>& out) {
    out.clear();
    // Some editors start a UTF-8 file with a byte-order mark; the store never writes one.
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    if (StoreReader(text).read(out)) return true;
    out.clear();
    return false;
}

FileStore::FileStore(std::string path) : path_(std::move(path)) { load(); }

// Temporary files of a writer that died mid-flush are never the store's data; those of a copy
// of the game still running are its own business.
void FileStore::clearLeftovers() {
    const std::string name = fs::path(file_).filename().string();
    if (name.empty()) return;
    int dfd = openFolder(folderOf(file_));
    if (dfd < 0) return;
    // Both forms a temporary name takes, the long one and its short stand-in.
    const std::string bases[] = {name + ".tmp-", shortStem(name) + ".tmp-"};
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(file_), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        for (const std::string& base : bases) {
            if (entry.size() <= base.size() || entry.compare(0, base.size(), base) != 0) continue;
            if (entry.find_first_not_of("0123456789", base.size()) != std::string::npos) continue;
            struct stat st;
            if (::fstatat(dfd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
                writerGone(dfd, entry, entry.substr(base.size())))
                ::unlinkat(dfd, entry.c_str(), 0);
            break;
        }
    }
    ::close(dfd);
}

void FileStore::load() {
    if (path_.empty()) return;  // nowhere: nothing to read
    file_ = followLinks(path_);
    clearLeftovers();

    std::string bytes;
    switch (readWhole(file_, bytes)) {
        case ReadResult::Missing: return;
        case ReadResult::Unreadable: blocked_ = !keepAside(); return;
        case ReadResult::TooLarge:
            // Far more than any progress: damage, and never worth the memory to read.
            std::fprintf(stderr, "latchkey: %s is too large to be the progress store\n", path_.c_str());
            blocked_ = !keepAside();
            return;
        case ReadResult::NotAFile:
            // A folder, a pipe or a device is nobody's damaged store: it is neither moved nor
            // replaced, and nothing is saved there.
            std::fprintf(stderr, "latchkey: %s is not a file; progress will not be saved\n", path_.c_str());
            blocked_ = true;
            return;
        case ReadResult::NameTooLong:
            std::fprintf(stderr, "latchkey: %s is too long a name; progress will not be saved\n", path_.c_str());
            blocked_ = true;
            return;
        case ReadResult::Ok: break;
    }
    if (!parseStore(bytes, values_)) {
        blocked_ = !keepAside();
        return;
    }
    flushed_ = values_;
}

bool FileStore::keepAside() {
    const std::string folder = folderOf(file_);
    const std::string name = fs::path(file_).filename().string();
    int dfd = openFolder(folder);
    bool kept = false;
    for (int n = 1; dfd >= 0 && n < 100000; ++n) {
        const std::string target = besideName(file_, ".corrupt-" + std::to_string(n), dfd);
        // link() refuses an existing name, so nothing already kept aside can be replaced.
        if (::linkat(dfd, name.c_str(), dfd, target.c_str(), 0) == 0) {
            if (::unlinkat(dfd, name.c_str(), 0) == 0) {
                keptAside_ = besidePath(file_, target);
                kept = true;
            } else {
                ::unlinkat(dfd, target.c_str(), 0);
            }
            break;
        }
        if (errno == EEXIST) continue;
        // No hard links here (a folder, or a file system without them): check, then rename.
        struct stat st;
        if (::fstatat(dfd, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) continue;
        if (::renameat(dfd, name.c_str(), dfd, target.c_str()) == 0) {
            keptAside_ = besidePath(file_, target);
            kept = true;
        }
        break;
    }
    if (dfd >= 0) ::close(dfd);
    if (kept)
        std::fprintf(stderr, "latchkey: %s could not be read; it was kept as %s and starts afresh\n", path_.c_str(),
                     keptAside_.c_str());
    else
        std::fprintf(stderr, "latchkey: %s could not be read nor moved aside; nothing will be saved there\n",
                     path_.c_str());
    return kept;
}

std::optional<double> FileStore::getNumber(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FileStore::setNumber(const std::string& key, double value) {
    if (std::isfinite(value)) values_[key] = value;
}

std::optional<double> FileStore::flushedNumber(const std::string& key) const {
    auto it = flushed_.find(key);
    if (it == flushed_.end()) return std::nullopt;
    return it->second;
}

bool FileStore::flush() {
    std::string why;
    if (path_.empty()) why = "there is no folder to keep it in";
    else if (blocked_) why = "what stands there is not the store's to replace";
    if (!why.empty() || !write(why)) {
        // Nothing is lost: the values stay in memory and the next flush tries again. A retry that
        // fails for the same reason says nothing new.
        pending_ = values_ != flushed_ || pending_;
        if (why != lastFailure_) {
            if (path_.empty()) std::fprintf(stderr, "latchkey: progress not saved: %s\n", why.c_str());
            else std::fprintf(stderr, "latchkey: progress not saved to %s: %s\n", path_.c_str(), why.c_str());
        }
        lastFailure_ = why;
        return false;
    }
    if (pending_) std::fprintf(stderr, "latchkey: progress saved to %s after all\n", path_.c_str());
    flushed_ = values_;
    pending_ = false;
    lastFailure_.clear();
    return true;
}

bool FileStore::write(std::string& why) {
    auto failed = [&](const char* what, int e) {
        why = std::string(what) + ": " + std::strerror(e);
        return false;
    };
    // Through a symbolic link: the new file replaces the one it points to, in that file's folder.
    file_ = followLinks(path_);
    const std::string folder = folderOf(file_);
    const std::string name = fs::path(file_).filename().string();
    if (name.empty() || name == "." || name == "..") {
        why = "the name is a folder's, not a file's";
        return false;
    }
    if (!makePrivateFolders(folder, why)) return false;
    const int dfd = openFolder(folder);
    if (dfd < 0) return failed("cannot open the folder", errno);

    const std::string text = serialise(values_);

    // The file replaced keeps the permissions the user gave it.
    struct stat old;
    const bool replacing = ::fstatat(dfd, name.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode);

    // The name carries our process id and the file our lock while it is written, so a second
    // copy of the game starting meanwhile knows the file is not a dead writer's leftover.
    const std::string tmp = besideName(file_, ".tmp-" + std::to_string(::getpid()), dfd);
    int fd = ::openat(dfd, tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int e = errno;
        ::close(dfd);
        return failed("cannot create the temporary file", e);
    }
    auto abandon = [&](const char* what) {
        const int e = errno;
        ::unlinkat(dfd, tmp.c_str(), 0);
        ::close(fd);
        ::close(dfd);
        return failed(what, e);
    };
    ::flock(fd, LOCK_EX);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) return abandon("cannot keep the store's permissions");
    if (!writeAll(fd, text) || ::fsync(fd) != 0) return abandon("cannot write the temporary file");
    if (::renameat(dfd, tmp.c_str(), dfd, name.c_str()) != 0) return abandon("cannot replace the store");
    if (::close(fd) != 0) {
        const int e = errno;
        ::close(dfd);
        return failed("cannot close the store", e);
    }
    // The rename is the commit; syncing the folder makes it survive a power cut. Some file
    // systems cannot sync a folder, and the new file is in place either way.
    ::fsync(dfd);
    ::close(dfd);
    return true;
}

}  // namespace lk
