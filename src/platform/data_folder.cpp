/*
 * Picks the folder for the game's files and makes it on disk. The environment and password
 * database are read first into one set of candidates, the choice is then made from those strings
 * alone, and the chosen path is created from its top folder down. A failure at either stage
 * returns an empty path with its reason, so a caller checks for empty before using it.
 */
#include "platform/data_folder.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace lk {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

std::optional<std::string> homeOfUser() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, and 16384 bytes are used then. An entry too
    // big for the buffer fails the lookup and counts as no home.
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    // Copied out, since pw_dir points into buf, which is gone on return.
    return std::string(found->pw_dir);
}

bool absolute(const std::optional<std::string>& p) { return p && !p->empty() && (*p)[0] == '/'; }

}  // namespace

UserFolders UserFolders::current() { return UserFolders{env("XDG_DATA_HOME"), env("HOME"), homeOfUser()}; }

bool makePrivateFolders(const std::string& folder, std::string& why) {
    fs::path sofar;
    for (const fs::path& part : fs::path(folder)) {
        sofar /= part;
        // "/a/b/" splits into "/", "a", "b" and an empty part; just "a" and "b" reach mkdir.
        if (part.empty() || part == "/" || part == "." || part == "..") continue;
        const std::string p = sofar.string();
        if (::mkdir(p.c_str(), 0700) == 0) {
            ::chmod(p.c_str(), 0700);
            continue;
        }
        // Saved before stat, which can overwrite errno.
        const int e = errno;
        struct stat st;
        if (e == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        why = "cannot make the folder " + p + ": " + std::strerror(e == EEXIST ? ENOTDIR : e);
        return false;
    }
    return true;
}

std::string gameDataFolder(const UserFolders& from, std::string& why) {
    std::string base;
    // The root is nobody's data folder; a home of "/" is still a home, its data in /.local/share.
    if (absolute(from.xdgDataHome) && from.xdgDataHome->find_first_not_of('/') != std::string::npos) {
        base = *from.xdgDataHome;
    } else {
        const std::optional<std::string>& home = absolute(from.home) ? from.home : from.passwordHome;
        if (!absolute(home)) {
            why = "neither XDG_DATA_HOME nor HOME names a folder, and this user has no home";
            return "";
        }
        base = *home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string folder = base + "/Latchkey/Latchkey";
    // The files kept in it must fit the system's limit too.
    if (folder.size() + 64 >= PATH_MAX) {
        why = "the data folder " + base + " has too long a path";
        return "";
    }
    if (!makePrivateFolders(folder, why)) return "";
    return folder + "/";
}

}  // namespace lk
