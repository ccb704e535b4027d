/*
 * Gives the monkey two ways to reach a game, each opening one game on a given store and seed. One
 * keeps a Game and its Automation in this process and calls it directly. The other forks the
 * program and swaps single lines with it over two pipes, a command and then its reply. Destroying
 * a channel ends its game.
 */
#include "monkey/channel.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/automation.h"
#include "app/game.h"

namespace lk {

namespace {

class InProcessChannel : public Channel {
public:
    InProcessChannel(const std::string& store, std::uint64_t seed)
        : game_(options(store, seed)),
          automation_(game_, [](const std::string&) { return std::string("no screenshots in the monkey"); }) {}

    std::string send(const std::string& line) override { return automation_.run(line).value_or(""); }

private:
    static GameOptions options(const std::string& store, std::uint64_t seed) {
        GameOptions o;
        o.storePath = store;
        o.seed = seed;
        return o;
    }
    // Must stay declared before automation_: members are built in declaration order, and
    // automation_ takes game_ in its constructor.
    Game game_;
    Automation automation_;
};

class ProcessChannel : public Channel {
public:
    ProcessChannel(const std::string& program, const std::string& store, std::uint64_t seed) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("cannot make pipes");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("cannot fork");
        if (pid_ == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            // With toChild[1] left open here, the child would hold its own input open and see no
            // end of it when the parent closes out_.
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
            const std::string s = std::to_string(seed);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl(program.c_str(), program.c_str(), "--automate", "--store", store.c_str(), "--seed", s.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = ::fdopen(fromChild[0], "r");
        out_ = ::fdopen(toChild[1], "w");
        if (!in_ || !out_) throw std::runtime_error("cannot open pipes");
    }
    ~ProcessChannel() override {
        if (out_) std::fclose(out_);  // end of input: the program ends by itself
        if (in_) std::fclose(in_);
        int status = 0;
        // Waiting comes after closing out_, or both sides would wait on each other. Once it
        // returns, the child's file writes are done.
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
    }

    std::string send(const std::string& line) override {
        // A stream on a pipe is buffered, so without the flush the command could stay here while
        // fgetc waits for its reply.
        if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) < 0 || std::fflush(out_) != 0)
            throw std::runtime_error("the program stopped reading");
        std::string reply;
        for (int c; (c = std::fgetc(in_)) != '\n';) {
            if (c == EOF) throw std::runtime_error("the program ended without a reply to: " + line);
            reply += static_cast<char>(c);
        }
        return reply;
    }

private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

}  // namespace

ChannelFactory inProcessChannels() {
    return [](const std::string& store, std::uint64_t seed) { return std::make_unique<InProcessChannel>(store, seed); };
}

ChannelFactory processChannels(const std::string& program) {
    ::signal(SIGPIPE, SIG_IGN);  // a program that died shows as a failed write, not our death
    // Captures program by value, because the factory outlives the reference it was passed as.
    return [program](const std::string& store, std::uint64_t seed) {
        return std::make_unique<ProcessChannel>(program, store, seed);
    };
}

}  // namespace lk
