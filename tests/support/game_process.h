// The game as a child process of a test: commands in on stdin, replies out on stdout, stderr to
// a file of the test's choosing, killed and reaped when the test is done with it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lk::test {

class GameProcess {
public:
    // `env`: variables to set (a value of nullopt removes the variable). An empty `errFile`
    // leaves stderr the test's own.
    GameProcess(const std::vector<std::string>& args, const std::map<std::string, std::optional<std::string>>& env = {},
                const std::string& cwd = ".", const std::string& errFile = "") {
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) {
            closeBoth(in);
            return;
        }
        pid_ = ::fork();
        if (pid_ < 0) {
            closeBoth(in);
            closeBoth(out);
            return;
        }
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (!errFile.empty()) {
                int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(err, 2);
                ::close(err);
            }
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            // Whatever the test runner ignores, the game starts with the signals' defaults.
            for (int s : {SIGHUP, SIGINT, SIGTERM}) ::signal(s, SIG_DFL);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            // A window loads the system's GL driver, whose leaks are not ours (see scripts/test.sh).
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            for (const auto& [k, v] : env) {
                if (v) ::setenv(k.c_str(), v->c_str(), 1);
                else ::unsetenv(k.c_str());
            }
            if (::chdir(cwd.c_str()) != 0) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(LATCHKEY_BIN)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LATCHKEY_BIN, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess() {
        kill();
        closeInput();
        if (out_ >= 0) ::close(out_);
    }

    bool started() const { return pid_ > 0; }
    void send(const std::string& text) {
        for (std::size_t at = 0; in_ >= 0 && at < text.size();) {
            ssize_t n = ::write(in_, text.data() + at, text.size() - at);
            if (n <= 0) return;
            at += static_cast<std::size_t>(n);
        }
    }
    // The next `n` reply lines (fewer if the game ended).
    std::vector<std::string> replies(std::size_t n) {
        std::vector<std::string> lines;
        while (lines.size() < n && out_ >= 0) {
            std::size_t nl = pending_.find('\n');
            if (nl != std::string::npos) {
                lines.push_back(pending_.substr(0, nl));
                pending_.erase(0, nl + 1);
                continue;
            }
            char buf[4096];
            ssize_t got = ::read(out_, buf, sizeof buf);
            if (got <= 0) break;
            pending_.append(buf, static_cast<std::size_t>(got));
        }
        return lines;
    }
    // One command and its reply ("" for a blank line or a comment, which get none).
    std::string run(const std::string& line) {
        if (line.empty() || line[0] == '#') return "";
        send(line + "\n");
        std::vector<std::string> r = replies(1);
        return r.empty() ? "(no reply)" : r.front();
    }
    // The value a `get` answers, or the whole reply when it is not "ok".
    std::string get(const std::string& path) {
        const std::string r = run("get " + path);
        return r.rfind("ok ", 0) == 0 ? r.substr(3) : r;
    }
    void closeInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    void signal(int s) const {
        if (pid_ > 0 && !waited_) ::kill(pid_, s);
    }
    int wait() {
        int status = 0;
        if (pid_ > 0 && !waited_) ::waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }
    // As the system ends a game in the background: at once, with no word to it.
    void kill() {
        if (pid_ <= 0 || waited_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        waited_ = true;
    }

private:
    static void closeBoth(int fds[2]) {
        ::close(fds[0]);
        ::close(fds[1]);
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool waited_ = false;
    std::string pending_;
};

}  // namespace lk::test
