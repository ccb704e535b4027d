// Runs part of a test in a forked child, for what must not touch the test process itself: a
// mount namespace, a file size limit, a changed umask or working folder.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

namespace lk::test {

// What `body` returned in a child process: "" when everything held, "skip: WHY" when the child
// could not set up what it needs, else what went wrong. The child has only the calling thread:
// `body` must not wait on anything another thread of the test holds (a driver's lock, say).
inline std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "no fork";
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::string said;
        try {
            said = body();
        } catch (const std::exception& e) {
            said = std::string("threw: ") + e.what();
        }
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t n = ::write(fds[1], said.data() + at, said.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended badly (status " + std::to_string(status) + ") " + said;
    return said;
}

}  // namespace lk::test
